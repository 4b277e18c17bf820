// How a PNG becomes a track: the options beside the dither box, as trkpng
// takes them (--dither, --dither=ordered, --dither-strength, --background,
// --keep-indices). The background is read by the core, as trkpng reads
// it. Tells 'options' when one changes to something it can use.
const ImportOptions = (() => {
  const element = (id) => document.getElementById(id);
  const dither = element('dither');
  const kind = element('dither-kind');
  const strength = element('dither-strength');
  const strengthShown = element('dither-strength-value');
  const background = element('background');
  const swatch = element('background-swatch');
  const backgroundShown = element('background-shown');
  const keepIndices = element('keep-indices');
  const error = element('import-error');
  let backgroundEntry = 0;
  // The controls as the track on screen was imported with them.
  let applied = null;

  // The options for the core's openPicture.
  function current() {
    return {
      dither: dither.checked ? kind.value : 'none',
      strength: Number(strength.value),
      background: backgroundEntry,
      keepIndices: keepIndices.checked,
    };
  }

  // Reads the background field; false, with the reason shown, where the
  // core cannot take it. An empty field is black, colour 0.
  function readBackground() {
    const text = background.value.trim();
    const read = Workshop.core.backgroundEntry(text === '' ? '0' : text);
    background.setAttribute('aria-invalid', read.error ? 'true' : 'false');
    if (read.error) {
      error.textContent = `${text}: ${read.error}`;
      return false;
    }
    backgroundEntry = read.entry;
    swatch.style.background = read.colour;
    backgroundShown.textContent = `colour ${read.entry}, ${read.colour}`;
    return true;
  }

  // Notes that the track on screen was imported as the controls now say.
  function markApplied() {
    applied = { ...current(), kind: kind.value,
                backgroundText: background.value };
  }

  // Puts the controls back as the track on screen was imported with them,
  // where the import again was declined.
  function revert() {
    if (applied === null) return;
    dither.checked = applied.dither !== 'none';
    kind.value = applied.kind;
    strength.value = String(applied.strength);
    background.value = applied.backgroundText;
    keepIndices.checked = applied.keepIndices;
    readBackground();
    showDitherSettings();
  }

  function showDitherSettings() {
    kind.disabled = !dither.checked;
    strength.disabled = !dither.checked;
    strengthShown.textContent = strength.value;
  }

  function start() {
    // trkpng's own default.
    strength.value = String(Workshop.core.defaultDitherStrength);
    readBackground();
    showDitherSettings();
    for (const control of [dither, kind, strength, keepIndices]) {
      control.addEventListener('change', () => {
        showDitherSettings();
        Workshop.tell('options');
      });
    }
    strength.addEventListener('input', showDitherSettings);
    background.addEventListener('change', () => {
      error.textContent = '';
      if (readBackground()) Workshop.tell('options');
    });
  }

  return { start, current, applied: markApplied, revert };
})();
