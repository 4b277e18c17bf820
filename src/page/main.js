// Starts the page once the core is compiled: every part of it in turn.
(() => {
  const status = document.getElementById('core-status');

  function start(core) {
    Workshop.core = core;
    CanvasView.start();
    PictureView.start();
    TrackSaves.start();
    TrackList.start();
    Palettes.start();
    FolderView.start();
    Opening.start();
    Unsaved.start();
    Brush.start();
    History.start();
    SelectionTool.start();
    Tools.start();
    PalettePanel.start();
    StatusLine.start();
    Editor.start();
    EditorKeys.start();
    NewTrack.start();
    Tracing.start();
    DrawingView.start();
    ListOffer.start();
    Panels.start();
    status.textContent = 'Ready.';
    // How long the page took to be ready, every part started, for the
    // benchmark.
    document.documentElement.dataset.readyMs = performance.now().toFixed(1);
  }

  createWorkshopCore().then(start, (error) => {
    status.textContent = `The page could not start: ${error}`;
  });
})();
