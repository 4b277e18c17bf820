// The tracing picture: any picture the browser reads, shown over the canvas
// at the opacity chosen (the canvas shows through it) to draw over, as
// large as fits the canvas. It is only on screen: nothing of it reaches the
// track or any file.
const Tracing = (() => {
  const element = (id) => document.getElementById(id);
  const input = element('tracing-file');
  const opacity = element('tracing-opacity');
  const view = element('tracing-picture');
  const remove = element('tracing-remove');
  const error = element('tracing-error');

  function clear() {
    view.getContext('2d').clearRect(0, 0, view.width, view.height);
    view.hidden = true;
    remove.hidden = true;
  }

  async function open(file) {
    clear();
    error.textContent = '';
    let picture;
    try {
      picture = await createImageBitmap(file);
    } catch {
      error.textContent = `${file.name}: the browser cannot read it as a ` +
          'picture.';
      return;
    }
    // Drawn on 4 x the canvas, so that the picture keeps some detail.
    view.width = 1280;
    view.height = 800;
    const fit = Math.min(1280 / picture.width, 800 / picture.height);
    const [width, height] = [picture.width * fit, picture.height * fit];
    view.getContext('2d').drawImage(picture, (1280 - width) / 2,
                                    (800 - height) / 2, width, height);
    picture.close();
    view.hidden = false;
    remove.hidden = false;
  }

  function showOpacity() {
    view.style.opacity = String(Number(opacity.value) / 100);
  }

  function start() {
    Files.whenChosen(input, open);
    opacity.addEventListener('input', showOpacity);
    remove.addEventListener('click', clear);
    showOpacity();
  }

  return { start };
})();
