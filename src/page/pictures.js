// The picture and track section: opens a PNG, a .cel or a .trk, shows the
// screen as the game shows it, and saves the track, its preview and the
// picture of what an import changed.
const Pictures = (() => {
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
  const nameInput = element('track-name');
  const nameError = element('track-name-error');
  const saveTrack = element('save-track');
  const savePreview = element('save-preview');
  const saveChanges = element('save-changes');
  const saved = element('picture-saved');

  let core = null;
  // The file on screen: {fileName, kind, bytes, handle}; handle where it
  // came from the game folder.
  let source = null;
  let shown = false;  // whether the core holds the track of `source`
  let onSaved = () => {};

  function scale() {
    return Number(zoom.value);
  }

  // Opens `file` (a File), from the game folder where `handle` is given.
  async function open(file, handle = null) {
    const kind = core.fileKind(file.name);
    if (kind !== 'png' && kind !== 'cel' && kind !== 'trk') {
      showFileError(`${file.name}: not a PNG, .cel or .trk file`);
      return;
    }
    const bytes = await Files.read(core, file, kind);
    source = { fileName: file.name, kind, bytes, handle };
    nameInput.value = core.suggestedName(file.name);
    render(fileError);
  }

  // Opens the source again (with the import options as they are now) and
  // shows it; a refusal goes beside `errorPlace`.
  function render(errorPlace) {
    fileError.textContent = '';
    importError.textContent = '';
    saved.textContent = '';
    const started = performance.now();
    const opened = core.openPicture(source.kind, source.bytes, dither.checked,
                                    keepIndices.checked);
    screen.dataset.openMs = (performance.now() - started).toFixed(2);
    shown = !opened.error;
    if (opened.error) {
      errorPlace.textContent = `${source.fileName}: ${opened.error}`;
      clear();
    } else {
      showNotes(opened.notes);
      draw();
    }
    checkName();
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
    const imported = shown && source.kind === 'png';
    noNotes.hidden = lines.length > 0;
    noNotes.textContent = !shown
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
    if (!shown) return;
    paint(screen, core.screenColours(scale()));
    screen.setAttribute('aria-label',
        `The track from ${source.fileName} as the game shows it, ` +
        `${scale()} times the game's size.`);
    caption.textContent =
        `The track from ${source.fileName} as the game shows it.`;
    drawChanges();
  }

  async function drawChanges() {
    changesFigure.hidden = !showChanges.checked;
    if (!showChanges.checked) return;
    const png = core.changesPng(scale());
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

  // The file name NAME.trk of the track name, or null where the game could
  // not use it (and the reason beside the field). An empty field before
  // anything is open is no mistake yet: opening a picture fills it in.
  function checkName() {
    const checked = core.trackFileName(nameInput.value);
    const faulted = checked.error && (shown || nameInput.value !== '');
    nameError.textContent = faulted
        ? `${nameInput.value || 'An empty name'}: ${checked.error}` : '';
    nameInput.setAttribute('aria-invalid', faulted ? 'true' : 'false');
    const fileName = checked.error ? null : checked.fileName;
    const base = fileName ? fileName.slice(0, -4) : 'NAME';
    saveTrack.textContent = `Save ${base}.trk`;
    savePreview.textContent = `Save the preview ${base}.trk.png`;
    saveChanges.textContent = `Save the changes ${base}.changes.png`;
    const ready = shown && fileName !== null;
    saveTrack.disabled = !ready;
    savePreview.disabled = !ready;
    saveChanges.disabled = !ready || source.kind !== 'png';
    return ready ? fileName : null;
  }

  // Saves what `bytes()` gives as `fileName`, and says where it went.
  async function saveAs(fileName, bytes, options) {
    saved.textContent = '';
    try {
      saved.textContent = await Files.save(fileName, bytes, {
        input: source.handle, ...options });
      onSaved();
    } catch (error) {
      saved.textContent = `${fileName} was not saved: ${error.message}.`;
    }
  }

  function start(workshopCore, { whenSaved }) {
    core = workshopCore;
    onSaved = whenSaved;
    Files.whenChosen(fileInput, open);
    for (const option of [dither, keepIndices]) {
      option.addEventListener('change', () => {
        if (source && source.kind === 'png') render(importError);
      });
    }
    zoom.addEventListener('change', draw);
    showChanges.addEventListener('change', drawChanges);
    nameInput.addEventListener('input', checkName);
    saveTrack.addEventListener('click', () => {
      const fileName = checkName();
      if (fileName) {
        saveAs(fileName, core.trackImage(), { kind: 'track', lookUp: true });
      }
    });
    savePreview.addEventListener('click', () => {
      const fileName = checkName();
      const png = core.previewPng(scale());
      if (fileName && !png.error) {
        saveAs(`${fileName}.png`, png, { kind: 'preview' });
      }
    });
    saveChanges.addEventListener('click', () => {
      const fileName = checkName();
      const png = core.changesPng(scale());
      if (fileName && !png.error) {
        saveAs(`${fileName.slice(0, -4)}.changes.png`, png,
               { kind: 'changes' });
      }
    });
    fileInput.disabled = false;
    nameInput.disabled = false;
    checkName();
  }

  return { start, open };
})();
