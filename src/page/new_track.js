// A new track: every pixel of rows 20 to 199 one colour, chosen in a
// dialog (the secondary colour to begin with), after the question where
// the track open has unsaved changes.
const NewTrack = (() => {
  const element = (id) => document.getElementById(id);
  const dialog = element('new-dialog');
  const colour = element('new-colour');
  const swatch = element('new-swatch');

  function showSwatch() {
    const index = Number(colour.value);
    swatch.style.background = Number.isInteger(index) && index >= 0 &&
        index <= 255 ? CanvasView.cssColour(index) : 'transparent';
  }

  function make(index) {
    if (!Unsaved.mayDropTrack('Make a new track')) return;
    Workshop.core.newTrack(index);
    // Nothing is lost until it is drawn on.
    Workshop.picture = { fileName: 'TRACK', kind: 'new', bytes: null,
                         handle: null, shown: true,
                         saved: Workshop.core.trackImage() };
    PictureView.showNew();
    Workshop.tell('picture', { opened: true });
  }

  function start() {
    const button = element('new-track');
    button.addEventListener('click', () => {
      colour.value = String(Brush.colour('secondary'));
      showSwatch();
      dialog.showModal();
    });
    colour.addEventListener('input', showSwatch);
    dialog.addEventListener('close', () => {
      if (dialog.returnValue === 'make') make(Number(colour.value));
    });
    button.disabled = false;
  }

  return { start, make };
})();
