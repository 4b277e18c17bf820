// Unsaved work is never dropped unasked: the track (a drawing, or an
// import never saved) and the track list's edits. Asks before another file
// or a new track replaces them, and the browser asks before the page goes.
const Unsaved = (() => {
  function sameBytes(a, b) {
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
  }

  // Whether the track open differs from the track as last saved.
  function trackUnsaved() {
    const { picture, core } = Workshop;
    if (!picture || !picture.shown) return false;
    return !picture.saved || !sameBytes(core.trackImage(), picture.saved);
  }

  function listUnsaved() {
    return Workshop.list !== null && Workshop.list.edited;
  }

  // Whether the track may give way to `next` (words for what comes
  // instead): true where nothing is unsaved or the user says so.
  function mayDropTrack(next) {
    if (!trackUnsaved()) return true;
    const { fileName, kind } = Workshop.picture;
    const what = kind === 'new' ? 'The new track'
        : `The track from ${fileName}`;
    return window.confirm(`${what} has changes that are not saved. ` +
                          `${next} all the same, and lose them?`);
  }

  function mayDropList(next) {
    if (!listUnsaved()) return true;
    return window.confirm(`${Workshop.list.fileName} has edits that are ` +
                          `not saved. ${next} all the same, and lose them?`);
  }

  function start() {
    window.addEventListener('beforeunload', (event) => {
      if (trackUnsaved() || listUnsaved()) {
        event.preventDefault();
        event.returnValue = '';
      }
    });
  }

  return { start, trackUnsaved, mayDropTrack, mayDropList, sameBytes };
})();
