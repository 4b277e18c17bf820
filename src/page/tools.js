// The editor's tools, one file each, and the one in use. A tool is
// {name, key, press(at, how), move(at, how), release(at, how), cancel(),
// leave()}: press, move and release at a pixel `at` ({x, y}), with `how`
// ({colour, which, constrain}: the colour of the button pressed, "primary"
// or "secondary", and whether Shift or its on-screen button holds);
// cancel gives up a press not yet released; leave ends what the tool holds
// (a floating selection) as another tool takes over. A tool draws through
// the core and ends each step with History.step().
const Tools = (() => {
  const all = new Map();
  let current = null;
  // Whether a press is under way, not yet released.
  let pressed = false;

  function add(tool) {
    all.set(tool.name, tool);
  }

  function byKey(key) {
    return [...all.values()].find((tool) => tool.key === key) || null;
  }

  function use(name) {
    if (current && current.name === name) return;
    cancel();
    if (current && current.leave) current.leave();
    current = all.get(name);
    for (const button of document.querySelectorAll('[data-tool]')) {
      button.setAttribute('aria-pressed',
                          String(button.dataset.tool === name));
    }
    Workshop.tell('tool', { name });
  }

  function press(at, how) {
    pressed = true;
    current.press(at, how);
  }

  function move(at, how) {
    if (pressed && current.move) current.move(at, how);
  }

  function release(at, how) {
    if (!pressed) return;
    pressed = false;
    if (current.release) current.release(at, how);
  }

  function cancel() {
    if (!pressed) return;
    pressed = false;
    if (current.cancel) current.cancel();
  }

  // Ends whatever the tool holds, as before the track is saved or
  // replaced.
  function settle() {
    cancel();
    if (current && current.leave) current.leave();
  }

  function start() {
    for (const button of document.querySelectorAll('[data-tool]')) {
      button.addEventListener('click', () => use(button.dataset.tool));
    }
    use('pencil');
  }

  return { start, add, use, byKey, press, move, release, cancel, settle,
           current: () => current, pressed: () => pressed,
           get: (name) => all.get(name) };
})();
