// Opening a file in the part of the page it belongs to, by its kind:
// chosen in the folder's list or dropped anywhere on the page.
const Opening = (() => {
  // Opens `file` (a File), from the game folder where `handle` is given.
  async function open(file, handle = null) {
    if (Workshop.core.fileKind(file.name) === 'list') {
      await TrackList.open(file, handle);
    } else {
      await PictureView.open(file, handle);
    }
  }

  function start() {
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', async (event) => {
      event.preventDefault();
      for (const file of event.dataTransfer.files) await open(file);
    });
  }

  return { start, open };
})();
