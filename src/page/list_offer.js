// Right after a track is saved into the game folder, where the folder's
// tracks.lst lacks it: "Add to the game's list", which adds it as
// crcsmth -A does and saves the list in place.
const ListOffer = (() => {
  const element = (id) => document.getElementById(id);
  const offer = element('list-offer');
  const button = element('add-to-list');
  let name = null;

  // Whether the folder's list holds `trackName`, as the game compares
  // names.
  function listed(trackName) {
    const { core, list } = Workshop;
    const read = core.readTrackList(list.bytes, list.fileName);
    if (read.error) return true;
    const found = core.findName(read.entries, trackName);
    return found.error !== undefined || found.name !== null;
  }

  function consider({ fileName, kind }) {
    offer.hidden = true;
    const { list } = Workshop;
    if (kind !== 'track' || !Folder.isOpen() || !list || !list.handle) return;
    name = fileName.slice(0, -4);
    if (listed(name)) return;
    button.textContent = `Add ${name} to the game's list`;
    offer.hidden = false;
  }

  function start() {
    Workshop.listen('saved', consider);
    Workshop.listen('picture', () => { offer.hidden = true; });
    button.addEventListener('click', async () => {
      offer.hidden = true;
      await TrackList.addAndSave(name);
    });
  }

  return { start };
})();
