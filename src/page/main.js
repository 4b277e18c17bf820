// Starts the page once the core is compiled: every part of it in turn.
(() => {
  const status = document.getElementById('core-status');

  // Runs each kind of import once, a task at a time, so that the browser
  // makes the core's busy parts quick before the first picture is opened.
  function warmUp(core, kind = 0) {
    if (kind === core.warmUps) return;
    setTimeout(() => {
      core.warmUp(kind);
      warmUp(core, kind + 1);
    }, 0);
  }

  function start(core) {
    Workshop.core = core;
    CanvasView.start();
    ImportOptions.start();
    PictureView.start();
    ImportResults.start();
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
    warmUp(core);
  }

  createWorkshopCore().then(start, (error) => {
    status.textContent = `The page could not start: ${error}`;
  });
})();
