// On a narrow screen (a phone) the side panel folds away under a button,
// so that the canvas, the tools and the colours come first.
const Panels = (() => {
  const button = document.getElementById('fold-panels');
  const panel = document.querySelector('.controls');
  const narrow = window.matchMedia('(max-width: 40rem)');

  function fold(folded) {
    panel.classList.toggle('folded', folded);
    button.setAttribute('aria-expanded', String(!folded));
  }

  function start() {
    button.addEventListener('click', () => {
      fold(!panel.classList.contains('folded'));
    });
    narrow.addEventListener('change', () => fold(narrow.matches));
    fold(narrow.matches);
  }

  return { start };
})();
