// For an imported PNG, the drawing it came from in place of the game's view
// (V, or the button), so that the builder sees what the import changed.
// While the drawing shows, the tools do not draw.
const DrawingView = (() => {
  const button = document.getElementById('view-drawing');
  const view = document.getElementById('drawing-picture');
  // The picture whose drawing the view holds.
  let drawn = null;

  function showing() {
    return !view.hidden;
  }

  function label(drawing) {
    button.setAttribute('aria-pressed', String(drawing));
    button.textContent = drawing ? "Show the game's view"
        : 'Show the drawing';
  }

  // Decodes the PNG as the browser shows it, at its own size.
  async function show() {
    const { picture } = Workshop;
    if (drawn !== picture) {
      const bitmap = await createImageBitmap(
          new Blob([picture.bytes], { type: 'image/png' }));
      view.width = bitmap.width;
      view.height = bitmap.height;
      view.getContext('2d').drawImage(bitmap, 0, 0);
      bitmap.close();
      drawn = picture;
    }
    view.hidden = false;
    label(true);
  }

  function hide() {
    view.hidden = true;
    label(false);
  }

  function toggle() {
    if (button.disabled) return;
    if (showing()) {
      hide();
    } else {
      show().catch(hide);
    }
  }

  function start() {
    button.addEventListener('click', toggle);
    Workshop.listen('picture', () => {
      hide();
      drawn = null;
      const { picture } = Workshop;
      button.disabled = !(picture !== null && picture.shown &&
                          picture.kind === 'png');
    });
  }

  return { start, showing, toggle };
})();
