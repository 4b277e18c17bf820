// The picture and track section's saves: the track name, checked by the
// game's rule, and saving the track, its preview and the picture of the
// changes.
const TrackSaves = (() => {
  const element = (id) => document.getElementById(id);
  const nameInput = element('track-name');
  const nameError = element('track-name-error');
  const saveTrack = element('save-track');
  const savePreview = element('save-preview');
  const saveChanges = element('save-changes');
  const saved = element('picture-saved');

  // The file name NAME.trk of the track name, or null where the game could
  // not use it (and the reason beside the field). An empty field before
  // anything is open is no mistake yet: opening a picture fills it in.
  function checkName() {
    const { picture } = Workshop;
    const shown = picture !== null && picture.shown;
    const checked = Workshop.core.trackFileName(nameInput.value);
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
    saveChanges.disabled = !ready || picture.kind !== 'png';
    return ready ? fileName : null;
  }

  // Saves `bytes` as `fileName`, and says where it went. A track saved is
  // the track as last saved.
  async function saveAs(fileName, bytes, options) {
    saved.textContent = '';
    const { picture } = Workshop;
    try {
      saved.textContent = await Files.save(fileName, bytes, {
        input: picture.handle, ...options });
      if (options.kind === 'track') picture.saved = bytes;
      Workshop.tell('saved', { fileName, kind: options.kind });
    } catch (error) {
      saved.textContent = `${fileName} was not saved: ${error.message}.`;
    }
  }

  function start() {
    const { core } = Workshop;
    // A picture just opened names the track after its file.
    Workshop.listen('picture', ({ opened }) => {
      saved.textContent = '';
      if (opened) {
        nameInput.value = core.suggestedName(Workshop.picture.fileName);
      }
      checkName();
    });
    nameInput.addEventListener('input', checkName);
    // What is saved is the track as it is seen: floating pixels of the
    // editor go down first.
    for (const button of [saveTrack, savePreview, saveChanges]) {
      button.addEventListener('click', () => Workshop.tell('settle'));
    }
    saveTrack.addEventListener('click', () => {
      const fileName = checkName();
      if (fileName) {
        saveAs(fileName, core.trackImage(), { kind: 'track', lookUp: true });
      }
    });
    savePreview.addEventListener('click', () => {
      const fileName = checkName();
      const png = core.previewPng(PictureView.scale());
      if (fileName && !png.error) {
        saveAs(`${fileName}.png`, png, { kind: 'preview' });
      }
    });
    saveChanges.addEventListener('click', () => {
      const fileName = checkName();
      const png = core.changesPng(PictureView.scale());
      if (fileName && !png.error) {
        saveAs(`${fileName.slice(0, -4)}.changes.png`, png,
               { kind: 'changes' });
      }
    });
    nameInput.disabled = false;
    checkName();
  }

  return { start };
})();
