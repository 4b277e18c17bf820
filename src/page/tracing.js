// The tracing picture: any picture the browser reads, shown over the canvas
// at the opacity chosen (the canvas shows through it) to draw over. It is
// only on screen: nothing of it reaches the track or any file.
const Tracing = (() => {
  const element = (id) => document.getElementById(id);
  const input = element('tracing-file');
  const opacity = element('tracing-opacity');
  const picture = element('tracing-picture');
  const remove = element('tracing-remove');
  const error = element('tracing-error');

  function clear() {
    if (picture.src) URL.revokeObjectURL(picture.src);
    picture.removeAttribute('src');
    picture.hidden = true;
    remove.hidden = true;
  }

  function open(file) {
    clear();
    error.textContent = '';
    picture.onload = () => {
      picture.hidden = false;
      remove.hidden = false;
    };
    picture.onerror = () => {
      error.textContent = `${file.name}: the browser cannot read it as a ` +
          'picture.';
      clear();
    };
    picture.src = URL.createObjectURL(file);
  }

  function showOpacity() {
    picture.style.opacity = String(Number(opacity.value) / 100);
  }

  function start() {
    Files.whenChosen(input, open);
    opacity.addEventListener('input', showOpacity);
    remove.addEventListener('click', clear);
    showOpacity();
  }

  return { start };
})();
