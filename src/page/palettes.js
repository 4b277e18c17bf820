// The palette section: the game's colours in the files paint programs read.
const Palettes = (() => {
  function start() {
    const saved = document.getElementById('palette-saved');
    for (const button of document.querySelectorAll('button.palette')) {
      button.addEventListener('click', async () => {
        const fileName = button.dataset.file;
        saved.textContent = '';
        try {
          saved.textContent = await Files.save(
              fileName, Workshop.core.paletteFile(fileName), { kind: 'palette' });
        } catch (error) {
          saved.textContent = `${fileName} was not saved: ${error.message}.`;
        }
      });
      button.disabled = false;
    }
  }

  return { start };
})();
