// The picture and track section's view: opens a PNG, a .cel or a .trk,
// shows the screen as the game shows it, what an import changed, and a
// picture of the changes.
const PictureView = (() => {
  const element = (id) => document.getElementById(id);
  const fileInput = element('picture-file');
  const fileError = element('picture-error');
  const importError = element('import-error');
  const dither = element('dither');
  const keepIndices = element('keep-indices');
  const zoom = element('zoom');
  const screen = element('screen');
  const caption = element('screen-caption');
  const notes = element('notes');
  const noNotes = element('no-notes');
  const showChanges = element('show-changes');
  const changesFigure = element('changes-figure');
  const changes = element('changes');

  // The zoom on screen, which the saved pictures have too.
  function scale() {
    return Number(zoom.value);
  }

  function shown() {
    return Workshop.picture !== null && Workshop.picture.shown;
  }

  // Opens `file` (a File), from the game folder where `handle` is given.
  async function open(file, handle = null) {
    const { core } = Workshop;
    const kind = core.fileKind(file.name);
    if (kind !== 'png' && kind !== 'cel' && kind !== 'trk') {
      showFileError(`${file.name}: not a PNG, .cel or .trk file`);
      return;
    }
    const bytes = await Files.read(file, kind);
    Workshop.picture = { fileName: file.name, kind, bytes, handle,
                         shown: false };
    render(fileError, { opened: true });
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
        picture.kind, picture.bytes, dither.checked, keepIndices.checked);
    screen.dataset.openMs = (performance.now() - started).toFixed(2);
    picture.shown = !result.error;
    if (result.error) {
      errorPlace.textContent = `${picture.fileName}: ${result.error}`;
      clear();
    } else {
      showNotes(result.notes);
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

  // Puts `pixels` (RGBA, as the core gives them) on `canvas` at the zoom.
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
    paint(screen, Workshop.core.screenColours(scale()));
    screen.setAttribute('aria-label',
        `The track from ${fileName} as the game shows it, ` +
        `${scale()} times the game's size.`);
    caption.textContent = `The track from ${fileName} as the game shows it.`;
    drawChanges();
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
    for (const option of [dither, keepIndices]) {
      option.addEventListener('change', () => {
        if (Workshop.picture && Workshop.picture.kind === 'png') {
          render(importError);
        }
      });
    }
    zoom.addEventListener('change', draw);
    showChanges.addEventListener('change', drawChanges);
    fileInput.disabled = false;
  }

  return { start, open, scale };
})();
