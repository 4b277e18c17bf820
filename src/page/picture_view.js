// The picture and track section's view: opens a PNG, a .cel or a .trk,
// shows the screen as the game shows it (on the editor's canvas, with the
// pixels of one colour of the drawing marked, where asked), what an import
// changed, and a picture of the changes.
const PictureView = (() => {
  const element = (id) => document.getElementById(id);
  const fileInput = element('picture-file');
  const fileError = element('picture-error');
  const importError = element('import-error');
  const savedSize = element('saved-size');
  const screen = element('screen');
  const caption = element('screen-caption');
  const notes = element('notes');
  const noNotes = element('no-notes');
  const showChanges = element('show-changes');
  const changesFigure = element('changes-figure');
  const changes = element('changes');
  const colourMarks = element('colour-marks');
  // What the caption says of the pixels marked, '' where none are.
  let markedText = '';

  // The size of the saved pictures (and of the picture of changes shown),
  // apart from the zoom on screen.
  function scale() {
    return Number(savedSize.value);
  }

  function shown() {
    return Workshop.picture !== null && Workshop.picture.shown;
  }

  // Opens `file` (a File), from the game folder where `handle` is given.
  async function open(file, handle = null) {
    const { core } = Workshop;
    const photo = /\.(jpe?g|gif|bmp|webp)$/i.test(file.name);
    const kind = photo ? 'png' : core.fileKind(file.name);
    if (kind !== 'png' && kind !== 'cel' && kind !== 'trk') {
      showFileError(`${file.name}: not a PNG, .cel or .trk file, nor a ` +
                    'JPEG, GIF, BMP or WebP picture');
      return;
    }
    if (!Unsaved.mayDropTrack(`Open ${file.name}`)) return;
    let bytes = await Files.read(file, kind);
    let note = null;
    const format = kind === 'png' ? core.pictureFormat(bytes) : '';
    if (format && format !== 'PNG') {
      bytes = await asPng(bytes);
      note = `${file.name} is a ${format} picture, which the browser read ` +
          'for this page: its colours come out approximate where it is a ' +
          'photo, and trkpng takes PNG only (save it as PNG in your paint ' +
          'program for exact colours)';
    }
    Workshop.picture = { fileName: file.name, kind, bytes, handle,
                         shown: false, saved: null, note };
    render(fileError, { opened: true });
  }

  // The picture `bytes` (JPEG, GIF, BMP or WebP) as the browser decodes
  // it, in a PNG of the same pixels, for the core to import.
  async function asPng(bytes) {
    const picture = await createImageBitmap(
        new Blob([bytes]),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    canvas.getContext('2d').drawImage(picture, 0, 0);
    const png = await canvas.convertToBlob({ type: 'image/png' });
    return new Uint8Array(await png.arrayBuffer());
  }

  // Opens the picture again (with the import options as they are now) and
  // shows it; a refusal goes beside `errorPlace`. Tells 'picture', with
  // `opened` where the file was opened just now.
  function render(errorPlace, { opened = false } = {}) {
    const picture = Workshop.picture;
    fileError.textContent = '';
    importError.textContent = '';
    const started = performance.now();
    const result = Workshop.core.openPicture(
        picture.kind, picture.bytes, ImportOptions.current());
    screen.dataset.openMs = (performance.now() - started).toFixed(2);
    ImportOptions.applied();
    colourMarks.hidden = true;
    markedText = '';
    picture.shown = !result.error;
    picture.saved = picture.shown && picture.kind === 'trk'
        ? Workshop.core.trackImage() : null;
    if (picture.shown) Workshop.core.startDrawing();
    if (result.error) {
      errorPlace.textContent = `${picture.fileName}: ${result.error}`;
      clear();
    } else {
      showNotes(picture.note ? [picture.note, ...result.notes] : result.notes);
      draw();
    }
    Workshop.tell('picture', { opened });
  }

  function showFileError(reason) {
    fileError.textContent = reason;
    importError.textContent = '';
  }

  function clear() {
    const context = screen.getContext('2d');
    context.clearRect(0, 0, screen.width, screen.height);
    CanvasView.clearOverlay();
    screen.setAttribute('aria-label', 'No track is open.');
    caption.textContent = 'No track is open.';
    showNotes([]);
    showChanges.checked = false;
    showChanges.disabled = true;
    changesFigure.hidden = true;
  }

  function showNotes(lines) {
    notes.replaceChildren(...lines.map((line) => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
    const imported = shown() && Workshop.picture.kind === 'png';
    noNotes.hidden = lines.length > 0;
    noNotes.textContent = !shown()
        ? 'Nothing yet: open a PNG to import it.'
        : imported
            ? 'Nothing changed: every pixel has a colour the game shows.'
            : 'Nothing: a .cel or a .trk is shown as it is.';
    showChanges.disabled = !imported;
    if (!imported) showChanges.checked = false;
  }

  // Puts `pixels` (RGBA, as the core gives them) on `canvas` at the saved
  // size.
  function paint(canvas, pixels) {
    const size = scale();
    canvas.width = 320 * size;
    canvas.height = 200 * size;
    canvas.style.width = `${320 * size}px`;
    canvas.style.height = `${200 * size}px`;
    const image = new ImageData(new Uint8ClampedArray(pixels.buffer),
                                canvas.width, canvas.height);
    canvas.getContext('2d').putImageData(image, 0, 0);
  }

  function draw() {
    if (!shown()) return;
    const { fileName } = Workshop.picture;
    CanvasView.paintAll();
    const marks = markedText ? `, all but ${markedText} dimmed` : '';
    screen.setAttribute('aria-label',
        `The track from ${fileName} as the game shows it${marks}.`);
    caption.textContent =
        `The track from ${fileName} as the game shows it${marks}.` +
        (Workshop.picture.kind === 'cel'
            ? ' Its bottom row is black, as on every track converted from ' +
              'a 320 x 200 CEL picture: the conversion starts one row above ' +
              "the screen, as the DOS program's does. A track made from a " +
              'PNG has all its rows.'
            : '');
    drawChanges();
  }

  // Shows the new track the core holds.
  function showNew() {
    fileError.textContent = '';
    importError.textContent = '';
    colourMarks.hidden = true;
    markedText = '';
    CanvasView.paintAll();
    screen.setAttribute('aria-label', 'A new track, as the game shows it.');
    caption.textContent = 'A new track, as the game shows it.';
    showNotes([]);
    noNotes.textContent = 'Nothing: a new track is drawn here.';
    changesFigure.hidden = true;
  }

  async function drawChanges() {
    changesFigure.hidden = !showChanges.checked;
    if (!showChanges.checked) return;
    const png = Workshop.core.changesPng(scale());
    if (png.error) return;
    const picture = await createImageBitmap(
        new Blob([png], { type: 'image/png' }),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = document.createElement('canvas');
    canvas.width = picture.width;
    canvas.height = picture.height;
    canvas.getContext('2d').drawImage(picture, 0, 0);
    const pixels = canvas.getContext('2d')
        .getImageData(0, 0, picture.width, picture.height).data;
    paint(changes, pixels);
  }

  function start() {
    Files.whenChosen(fileInput, open);
    Workshop.listen('options', () => {
      if (!Workshop.picture || Workshop.picture.kind !== 'png') return;
      // Imported again, the track loses what was drawn on it.
      if (Workshop.core.history().undo > 0 && !window.confirm(
          `The track from ${Workshop.picture.fileName} has been drawn on. ` +
          'Import it again with this option, and lose the drawing?')) {
        ImportOptions.revert();
        return;
      }
      render(importError);
    });
    savedSize.addEventListener('change', drawChanges);
    showChanges.addEventListener('change', drawChanges);
    fileInput.disabled = false;
  }

  // Marks the pixels of row `row` of the colour table, dimming all others,
  // or none for -1; `text` says which they are.
  function mark(row, text = '') {
    colourMarks.hidden = row < 0;
    markedText = row < 0 ? '' : text;
    if (row >= 0) {
      const pixels = Workshop.core.colourMarks(row);
      colourMarks.getContext('2d').putImageData(
          new ImageData(new Uint8ClampedArray(pixels.buffer), 320, 200), 0, 0);
    }
    draw();
  }

  return { start, open, scale, showNew, mark };
})();
