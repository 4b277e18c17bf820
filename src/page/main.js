// Starts the page once the core is compiled: the sections, the game
// folder, and files dropped anywhere on the page.
(() => {
  const element = (id) => document.getElementById(id);
  const status = element('core-status');

  // Opens a file in the section it belongs to, by its kind.
  async function route(core, file, handle = null) {
    if (core.fileKind(file.name) === 'list') {
      await TrackList.open(file, handle);
    } else {
      await Pictures.open(file, handle);
    }
  }

  async function showFolder(core) {
    const list = element('folder-list');
    const files = await Folder.files();
    list.replaceChildren(...files.map(({ name, handle }) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `Open ${name}`;
      button.addEventListener('click',
          async () => route(core, await handle.getFile(), handle));
      item.append(button);
      return item;
    }));
    element('folder-name').textContent = Folder.name();
    element('folder-empty').hidden = files.length > 0;
    element('folder-files').hidden = false;
  }

  async function openFolder(core) {
    const error = element('folder-error');
    error.textContent = '';
    try {
      if (!(await Folder.open(core))) return;
      await showFolder(core);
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

  function startFolder(core) {
    const button = element('open-folder');
    if (!Folder.supported()) {
      button.hidden = true;
      element('folder-intro').hidden = true;
      element('folder-unsupported').hidden = false;
      return;
    }
    button.addEventListener('click', () => openFolder(core));
    button.disabled = false;
  }

  function acceptDrops(core) {
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', async (event) => {
      event.preventDefault();
      for (const file of event.dataTransfer.files) await route(core, file);
    });
  }

  function start(core) {
    // How long the page took to be ready, for the benchmark.
    document.documentElement.dataset.readyMs = performance.now().toFixed(1);
    Pictures.start(core, {
      whenSaved: () => { if (Folder.isOpen()) showFolder(core); },
    });
    TrackList.start(core);
    Palettes.start(core);
    startFolder(core);
    acceptDrops(core);
    status.textContent = 'Ready.';
  }

  createWorkshopCore().then(start, (error) => {
    status.textContent = `The page could not start: ${error}`;
  });
})();
