// The track list section: shows tracks.lst as the game reads it, and adds
// and removes tracks as crcsmth -A and -R do, by the core's own steps.
const TrackList = (() => {
  const element = (id) => document.getElementById(id);
  const fileInput = element('list-file');
  const listError = element('list-error');
  const count = element('list-count');
  const entries = element('list-entries');
  const form = element('list-edit');
  const nameInput = element('list-name');
  const nameError = element('list-name-error');
  const addButton = element('add-track');
  const removeButton = element('remove-track');
  const saveButton = element('save-list');
  const saved = element('list-saved');
  const mendPanel = element('list-mend');
  const mendButton = element('mend-list');
  const mendWhat = element('list-mend-what');
  // The mended bytes the mend button gives, where a mend is offered.
  let mended = null;

  // The list open is Workshop.list.

  // Shows the entries, each with what the game would trip on where it
  // would; in the game folder, also each whose track image is not there.
  function show(shownEntries, places, warnings = []) {
    entries.replaceChildren(...shownEntries.map((entry, i) => {
      const item = document.createElement('li');
      const name = document.createElement('span');
      name.className = 'entry';
      name.textContent = entry;
      item.append(name);
      if (warnings[i]) note(item, warnings[i]);
      return item;
    }));
    if (Folder.isOpen() && Workshop.list.handle) markMissingImages();
    const used = shownEntries.length;
    count.textContent = `${Workshop.list.fileName}: ` + (used > places
        ? `${used} tracks, more than the ${places} the game keeps.`
        : `${used} of the game's ${places} places used.`);
  }

  // Puts the warning `text` beside the entry `item`.
  function note(item, text) {
    const warning = document.createElement('span');
    warning.className = 'warning';
    warning.textContent = ` (${text})`;
    item.append(warning);
  }

  // Marks the entries the folder holds no track image of.
  async function markMissingImages() {
    const names = (await Folder.files()).map(({ name }) => name);
    for (const item of entries.children) {
      const entry = item.querySelector('.entry').textContent;
      const found = Workshop.core.findName(names, `${entry}.trk`);
      if (!found.error && found.name === null) {
        note(item, `the folder holds no ${entry}.trk`);
      }
    }
  }

  // Offers the mend `mend` ({bytes, what}) of the list, where there is one.
  function offerMend(mend) {
    mended = mend ? mend.bytes : null;
    mendPanel.hidden = !mend;
    mendWhat.textContent = mend ? `The mend: ${mend.what}.` : '';
  }

  function enableEdits(enabled) {
    for (const control of [nameInput, addButton, removeButton]) {
      control.disabled = !enabled;
    }
    saveButton.disabled = !(enabled && Workshop.list.edited);
  }

  // Takes `bytes` as the list; false (and the reason shown) where the game
  // could not read them.
  function take(fileName, bytes, handle) {
    listError.textContent = '';
    nameError.textContent = '';
    const read = Workshop.core.readTrackList(bytes, fileName);
    Workshop.list = { fileName, bytes, read: bytes, handle, edited: false,
             places: read.places || 20 };
    offerMend(read.mend);
    if (read.error) {
      listError.textContent = read.error;
      entries.replaceChildren();
      count.textContent = 'No track list is open.';
      enableEdits(false);
      return false;
    }
    show(read.entries, read.places, read.warnings);
    enableEdits(true);
    return true;
  }

  // Opens `file` (a File), from the game folder where `handle` is given.
  async function open(file, handle = null) {
    if (!Unsaved.mayDropList(`Open ${file.name}`)) return;
    saved.textContent = '';
    take(file.name, await Files.read(file, 'list'), handle);
  }

  // Says that the game folder holds no list.
  function missing(folderName) {
    if (!Unsaved.mayDropList(`Open the folder ${folderName}`)) return;
    Workshop.list = null;
    entries.replaceChildren();
    count.textContent = `The folder ${folderName} holds no tracks.lst.`;
    enableEdits(false);
    saveButton.disabled = true;
  }

  // Edits the list as `crcsmth OPTION NAME` would, the name typed unless
  // `name` is given; false where the edit was refused.
  function edit(option, name = nameInput.value) {
    saved.textContent = '';
    const { list } = Workshop;
    const fault = option === '-A' ? Workshop.core.entryFault(name) : '';
    if (fault && !window.confirm(`${name}: ${fault}. Add it all the ` +
                                 'same?')) {
      return false;
    }
    const edited = Workshop.core.editTrackList(list.bytes, option, name);
    nameInput.setAttribute('aria-invalid', edited.error ? 'true' : 'false');
    if (edited.error) {
      nameError.textContent = `${name || 'An empty name'}: ` +
          `${edited.error}. The list is as it was.`;
      return false;
    }
    nameError.textContent = '';
    list.bytes = edited.bytes;
    list.edited = true;
    show(edited.entries, list.places, edited.warnings);
    saved.textContent = 'Not saved yet.';
    nameInput.value = '';
    enableEdits(true);
    return true;
  }

  // Adds `name` as crcsmth -A does and saves the list.
  async function addAndSave(name) {
    if (edit('-A', name)) await save();
  }

  // Saves in place, reading the file again first: where it changed since
  // it was read, it shows the list as it is now and saves nothing.
  async function saveInFolder() {
    const { list } = Workshop;
    const now = await Folder.readAll(list.handle);
    if (!Files.sameBytes(now, list.read)) {
      take(list.handle.name, now, list.handle);
      saved.textContent = `${list.handle.name} changed in the folder since ` +
          'this page read it (another program may have edited it). Shown ' +
          'here is the list as it is now. Nothing was saved: make your ' +
          'change again.';
      return;
    }
    await Folder.writeWhole(list.handle, list.bytes);
    list.read = list.bytes;
    list.edited = false;
    saved.textContent =
        `Saved ${list.handle.name} in the folder ${Folder.name()}.`;
  }

  async function save() {
    const { list } = Workshop;
    saved.textContent = '';
    try {
      if (list.handle) {
        await saveInFolder();
      } else {
        Files.download('tracks.lst', list.bytes);
        list.edited = false;
        saved.textContent = 'tracks.lst goes to your downloads. Put it in ' +
            "the game's folder in place of the old one.";
      }
    } catch (error) {
      saved.textContent = `tracks.lst was not saved: ${error.message}.`;
    }
    if (!listError.textContent) enableEdits(true);
  }

  // Takes the mended list as an edit of the one read, to be saved.
  function mend() {
    const { list } = Workshop;
    const { fileName, handle, read } = list;
    take(fileName, mended, handle);
    Workshop.list.read = read;
    Workshop.list.edited = true;
    saved.textContent = 'Mended. Not saved yet.';
    enableEdits(true);
  }

  function start() {
    Files.whenChosen(fileInput, open);
    mendButton.addEventListener('click', mend);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      edit('-A');
    });
    removeButton.addEventListener('click', () => edit('-R'));
    saveButton.addEventListener('click', save);
    fileInput.disabled = false;
  }

  return { start, open, missing, addAndSave };
})();
