// What an import gives beside the track: the table of what each colour of
// the drawing became, as trkpng --colours gives it, whose rows mark their
// pixels on the screen; and the legend of the picture of changes, in the
// colours the core marks them with.
const ImportResults = (() => {
  const element = (id) => document.getElementById(id);
  const table = element('colour-table');
  const rowsBody = element('colour-rows');
  const showAll = element('colour-all');
  const legend = element('changes-legend');
  // The rows shown at first, as many as trkpng --colours gives.
  const firstRows = 20;
  let rows = null;  // the core's rows for the track open, once asked for
  let shownAll = false;

  const legendText = {
    slight: 'slight: a difference few eyes see (ΔE up to 2.3)',
    clear: 'clear: a difference most eyes see (ΔE 2.3 to 10)',
    large: 'large: another colour to the eye (ΔE over 10)',
  };

  function swatch(colour) {
    const box = document.createElement('span');
    box.className = 'swatch';
    box.style.background = colour;
    return box;
  }

  function showLegend() {
    const unchanged = document.createElement('li');
    unchanged.textContent = 'unchanged: the track\'s own colour, dimmed';
    legend.replaceChildren(unchanged,
                           ...Workshop.core.changeMarks().map((mark) => {
      const item = document.createElement('li');
      item.append(swatch(mark.colour), ` ${legendText[mark.change]}`);
      return item;
    }));
  }

  // The row for `row`, number `index`: a button that marks its pixels.
  function rowOf(row, index) {
    const line = document.createElement('tr');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'colour-row';
    button.setAttribute('aria-pressed', 'false');
    button.append(swatch(row.colour), ` ${row.colour}`);
    button.addEventListener('click', () => {
      const pressed = button.getAttribute('aria-pressed') === 'true';
      for (const other of rowsBody.querySelectorAll('button')) {
        other.setAttribute('aria-pressed', 'false');
      }
      button.setAttribute('aria-pressed', pressed ? 'false' : 'true');
      PictureView.mark(pressed ? -1 : index, `the pixels of ${row.colour}`);
    });
    const cells = [button, String(row.count),
                   [swatch(row.shown), ` ${row.entry} ${row.shown}`],
                   row.text.slice(row.text.lastIndexOf(' ') + 1)];
    for (const content of cells) {
      const cell = document.createElement('td');
      cell.append(...[content].flat());
      line.append(cell);
    }
    return line;
  }

  function fill() {
    if (!table.open || table.hidden) return;
    if (rows === null) rows = Workshop.core.colourTable().rows;
    const count = shownAll ? rows.length : Math.min(rows.length, firstRows);
    rowsBody.replaceChildren(
        ...rows.slice(0, count).map((row, index) => rowOf(row, index)));
    showAll.hidden = count === rows.length;
    showAll.textContent = `Show every row (${rows.length})`;
  }

  function start() {
    showLegend();
    Workshop.listen('picture', () => {
      const picture = Workshop.picture;
      rows = null;
      shownAll = false;
      table.hidden = !(picture && picture.shown && picture.kind === 'png');
      rowsBody.replaceChildren();
      fill();
    });
    table.addEventListener('toggle', fill);
    showAll.addEventListener('click', () => {
      shownAll = true;
      fill();
    });
  }

  return { start };
})();
