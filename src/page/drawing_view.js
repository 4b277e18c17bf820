// For an imported PNG, the drawing it came from in place of the game's view
// (V, or the button), so that the builder sees what the import changed.
// While the drawing shows, the tools do not draw.
const DrawingView = (() => {
  const button = document.getElementById('view-drawing');
  const view = document.getElementById('drawing-picture');

  function showing() {
    return !view.hidden;
  }

  function show(drawing) {
    view.hidden = !drawing;
    button.setAttribute('aria-pressed', String(drawing));
    button.textContent = drawing ? "Show the game's view"
        : 'Show the drawing';
  }

  function toggle() {
    if (!button.disabled) show(!showing());
  }

  // A picture opened (or imported again): its drawing, where it is a PNG.
  function take() {
    if (view.src) URL.revokeObjectURL(view.src);
    view.removeAttribute('src');
    show(false);
    const { picture } = Workshop;
    const imported = picture !== null && picture.shown &&
        picture.kind === 'png';
    button.disabled = !imported;
    if (imported) {
      view.src = URL.createObjectURL(new Blob([picture.bytes],
                                              { type: 'image/png' }));
    }
  }

  function start() {
    button.addEventListener('click', toggle);
    Workshop.listen('picture', take);
  }

  return { start, showing, toggle };
})();
