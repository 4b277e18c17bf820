// The game folder, where the browser lets a page open one for writing
// (the File System Access API). The page keeps the folder only while it is
// open: nothing is stored for a later visit.
const Folder = (() => {
  let directory = null;

  function supported() {
    return typeof window.showDirectoryPicker === 'function';
  }

  function isOpen() {
    return directory !== null;
  }

  function name() {
    return directory ? directory.name : '';
  }

  // Asks the user for the folder. Gives false where the user chose none.
  async function open() {
    try {
      directory = await window.showDirectoryPicker({ mode: 'readwrite' });
    } catch (error) {
      if (error.name === 'AbortError') return false;
      throw new Error(reasonOf(error));
    }
    return true;
  }

  // The folder's files the page can open, by name: {name, kind, handle}.
  async function files() {
    const found = [];
    for await (const handle of directory.values()) {
      if (handle.kind !== 'file') continue;
      const kind = Workshop.core.fileKind(handle.name);
      if (kind) found.push({ name: handle.name, kind, handle });
    }
    return found.sort((a, b) => a.name.localeCompare(b.name));
  }

  // The file of the folder that `wanted` names once a to z are taken as A
  // to Z, as the game's DOS finds it; null where there is none.
  async function find(wanted) {
    const names = [];
    for await (const handle of directory.values()) {
      if (handle.kind === 'file') names.push(handle.name);
    }
    const found = Workshop.core.findName(names, wanted);
    if (found.error) throw new Error(found.error);
    return found.name === null ? null : directory.getFileHandle(found.name);
  }

  async function readAll(handle) {
    const file = await handle.getFile();
    return new Uint8Array(await file.arrayBuffer());
  }

  // Replaces the file whole: the browser writes a new file beside it and
  // puts it in the old one's place only when all of it is written, so a
  // failure leaves the old file as it was.
  async function writeWhole(handle, bytes) {
    let writable;
    try {
      writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
    } catch (error) {
      if (writable) await writable.abort().catch(() => {});
      throw new Error(reasonOf(error));
    }
  }

  // The file named exactly `fileName`, or null.
  async function existing(fileName) {
    try {
      return await directory.getFileHandle(fileName);
    } catch (error) {
      if (error.name === 'NotFoundError' || error.name === 'TypeError') {
        return null;
      }
      throw new Error(reasonOf(error));
    }
  }

  // The question asked before a save of `kind` replaces `name`, a file of
  // the folder that holds something other than it may replace unasked.
  const questions = {
    preview: (name) => `${name} in the folder has been drawn on, or is not ` +
        'a preview: replace it?',
    changes: (name) => `${name} in the folder has been drawn on, or is not ` +
        'a picture of changes: replace it?',
    palette: (name) => `${name} in the folder holds something else: ` +
        'replace it?',
  };

  // "2026-12-20 14:03", the local time of `milliseconds` since 1970.
  function when(milliseconds) {
    const date = new Date(milliseconds);
    const two = (n) => String(n).padStart(2, '0');
    return `${date.getFullYear()}-${two(date.getMonth() + 1)}-` +
        `${two(date.getDate())} ${two(date.getHours())}:` +
        `${two(date.getMinutes())}`;
  }

  // Whether the existing file of `handle` may be replaced by `bytes`, a
  // save of `kind`: a track only where the user says so (or it holds these
  // very bytes, which are then left as they are: "unchanged"); anything
  // else where the core's rule lets it, or the user says so.
  async function mayReplace(handle, bytes, kind) {
    const file = await handle.getFile();
    const old = new Uint8Array(await file.arrayBuffer());
    if (kind === 'track') {
      if (Files.sameBytes(old, bytes)) return 'unchanged';
      return window.confirm(`${handle.name} is already there ` +
          `(${file.size.toLocaleString('en-US')} bytes, changed ` +
          `${when(file.lastModified)}). Replace it?`);
    }
    return Workshop.core.mayReplace(kind, old, bytes) ||
        window.confirm(questions[kind](handle.name));
  }

  // Saves `bytes` as `fileName` in the folder: {name, unchanged}, the name
  // it went under, and whether the file there held these bytes already and
  // was left as it is. `kind` ("track", "preview", "changes" or "palette")
  // says what an existing file may hold to be replaced unasked; otherwise
  // the user is asked. With lookUp, an existing file of that name in
  // another case is the one replaced. Never writes over `input`, the file
  // opened.
  async function save(fileName, bytes,
                      { kind = 'track', lookUp = false, input = null } = {}) {
    let handle = lookUp ? await find(fileName) : await existing(fileName);
    if (handle) {
      if (input && (await input.isSameEntry(handle))) {
        throw new Error(`${handle.name} is the file this track was opened ` +
                        'from; saving would replace it');
      }
      const allowed = await mayReplace(handle, bytes, kind);
      if (allowed === 'unchanged') return { name: handle.name, unchanged: true };
      if (!allowed) {
        throw new Error(`you chose to keep ${handle.name} as it is in the ` +
                        'folder; give the track another name to save beside it');
      }
    } else {
      handle = await directory.getFileHandle(fileName, { create: true });
    }
    await writeWhole(handle, bytes);
    return { name: handle.name, unchanged: false };
  }

  // What went wrong, in words for the user.
  function reasonOf(error) {
    switch (error.name) {
      case 'NotAllowedError':
        return 'the browser was not allowed to change the folder';
      case 'NoModificationAllowedError':
        return 'the file is read-only or in use by another program';
      case 'QuotaExceededError':
        return 'there is no room left on the disk';
      case 'NotFoundError':
        return 'the file or the folder is no longer there';
      default:
        return error.message || String(error);
    }
  }

  return { supported, isOpen, name, open, files, find, readAll, writeWhole,
           save };
})();
