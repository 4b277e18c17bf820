// The game folder section: opens the folder, lists the files of it the
// page can open, and opens its track list at once.
const FolderView = (() => {
  const element = (id) => document.getElementById(id);

  async function show() {
    const list = element('folder-list');
    const files = await Folder.files();
    list.replaceChildren(...files.map(({ name, handle }) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `Open ${name}`;
      button.addEventListener('click',
          async () => Opening.open(await handle.getFile(), handle));
      item.append(button);
      return item;
    }));
    element('folder-name').textContent = Folder.name();
    element('folder-empty').hidden = files.length > 0;
    element('folder-files').hidden = false;
  }

  async function open() {
    const error = element('folder-error');
    error.textContent = '';
    try {
      if (!(await Folder.open())) return;
      await show();
      const list = await Folder.find('tracks.lst');
      if (list) {
        await TrackList.open(await list.getFile(), list);
      } else {
        TrackList.missing(Folder.name());
      }
    } catch (reason) {
      error.textContent = `The folder could not be read: ${reason.message}.`;
    }
  }

  function start() {
    const button = element('open-folder');
    if (!Folder.supported()) {
      button.hidden = true;
      element('folder-intro').hidden = true;
      element('folder-unsupported').hidden = false;
      return;
    }
    button.addEventListener('click', open);
    button.disabled = false;
    // A file saved into the folder shows in its list at once.
    Workshop.listen('saved', () => { if (Folder.isOpen()) show(); });
  }

  return { start };
})();
