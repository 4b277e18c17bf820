// Reading the files a user opens, and saving: into the game folder where
// one is open (see folder.js), otherwise as a download.
const Files = (() => {
  // The bytes of `file` that matter for a file of `kind` (the core says how
  // many), as a Uint8Array.
  async function read(file, kind) {
    const part = file.slice(0, Workshop.core.bytesToRead(kind));
    return new Uint8Array(await part.arrayBuffer());
  }

  // Hands `bytes` to the browser as a download named `fileName`.
  function download(fileName, bytes) {
    const blob = new Blob([bytes], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = fileName;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    // The browser has taken the file by the next turn; the URL may go.
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // Saves `bytes` as `fileName`: into the open folder, or as a download.
  // Gives the words that say where it went. Raises an Error with a reason
  // for the user where the folder refuses it; nothing is then changed.
  // `options` go to Folder.save.
  async function save(fileName, bytes, options = {}) {
    if (Folder.isOpen()) {
      const { name, unchanged } = await Folder.save(fileName, bytes, options);
      return unchanged
          ? `${name} in the folder ${Folder.name()} holds this very track ` +
            'already: it was left as it is.'
          : `Saved ${name} in the folder ${Folder.name()}.`;
    }
    download(fileName, bytes);
    if (!fileName.toLowerCase().endsWith('.trk')) {
      return `${fileName} goes to your downloads.`;
    }
    const name = fileName.slice(0, -4).toUpperCase();
    return `${fileName} goes to your downloads. The browser may have ` +
        `renamed it there (${fileName.slice(0, -4)} (1).trk, where your ` +
        'downloads held one already), which the game cannot load: put it in ' +
        `the game's folder as ${name}.TRK.`;
  }

  // Whether the byte arrays `a` and `b` hold the same bytes.
  function sameBytes(a, b) {
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
  }

  // Calls `open` with each file chosen in the file input `input`. The
  // input is cleared, so that the same file chosen again is read again.
  function whenChosen(input, open) {
    input.addEventListener('change', () => {
      const [file] = input.files;
      input.value = '';
      if (file) open(file);
    });
  }

  return { read, download, save, sameBytes, whenChosen };
})();
