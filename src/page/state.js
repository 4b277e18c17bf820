// The page's shared state, in one place: the core once it is compiled, the
// picture or track open, and the track list open. Every part of the page
// reads and changes these here, and hears of what another part did through
// tell and listen, so that no part reaches into another.
const Workshop = (() => {
  const listeners = new Map();

  const state = {
    // The core compiled to WebAssembly (workshop.cc), once it is ready.
    core: null,
    // The picture or track open: {fileName, kind, bytes, handle, shown,
    // saved}; handle where it came from the game folder; shown, whether the
    // core holds its track (it may have refused the file); saved, the track
    // image's bytes as last saved, as opened from a .trk or as a new track
    // began, null where the track was never saved. kind "new" is a track
    // made on the page.
    picture: null,
    // The track list open: {fileName, bytes (with the edits), read (the
    // bytes as last read from or written to its file), handle, edited,
    // places}; handle where it came from the game folder, where it is saved
    // in place.
    list: null,

    // Calls `handler(detail)` each time `event` is told.
    listen(event, handler) {
      if (!listeners.has(event)) listeners.set(event, []);
      listeners.get(event).push(handler);
    },

    // Tells every listener of `event`. The events: 'picture' (another
    // picture is open, or the open one was imported again), 'saved' (a
    // file was saved, into the folder or as a download: {fileName, kind}),
    // 'drawn' (the editor changed pixels of the track: {x, y, width,
    // height}), 'brush' (a colour or the pen changed), 'tool' (another tool
    // is in use).
    tell(event, detail) {
      for (const handler of listeners.get(event) || []) handler(detail);
    },
  };
  return state;
})();
