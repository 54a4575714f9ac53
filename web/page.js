// Corvane's page: the core runs as WebAssembly (corvane.js); this file only shows
// what the session returns and passes the user's actions on.
'use strict';

(function () {
  const PictureWidth = 1150, PictureHeight = 870;
  const ColourNames = [
    [1, 'Component'], [2, 'Pipeline register'], [3, 'Stage 1'], [4, 'Stage 2'], [5, 'Stage 3'],
    [6, 'Stage 4'], [7, 'Stage 5'], [8, 'Text'], [9, 'Component fade'], [10, 'Border'],
    [11, 'Inactive link'], [12, 'Background'],
  ];
  const ListRows = [512, 32, 512];
  const ListSteps = [4, 1, 1];
  const ListTitles = ['Instr.', 'Addr.', 'Addr.'];

  const $ = (id) => document.getElementById(id);
  let session = null;
  let core = null;  // the module: its class functions need no session
  let shownList = 0;
  let selectedAddress = 0;  // the first row, as the window's list starts
  const selectedRows = [0, 0, 0];  // per list; the instruction list's is selectedAddress / 4
  let playTimer = null;
  let playResets = 0;
  let parsedOnce = false;
  const listCells = [];  // the Data cells of the list shown
  let markedLines = new Set();
  let lineColours = [];

  function keepSettings() {
    CorvaneStored.keepSettings(session);
  }

  // ---- Drawing, lists and status --------------------------------------------------------
  // The whole drawing in the pane at the largest scale that fits, as on a laptop screen.
  // A zoom the user chose (Ctrl + wheel, Ctrl + plus or minus, the buttons) replaces the fit.
  function fitScale() {
    const pane = $('drawing-pane');
    return Math.max(0.4, Math.min(pane.clientWidth / PictureWidth, (pane.clientHeight - 4) / PictureHeight));
  }
  function drawingScale() {
    return session.zoomChosen() ? session.zoomPercent() / 100 : fitScale();
  }
  function fitDrawing() {
    const svg = $('drawing').querySelector('svg');
    const pane = $('drawing-pane');
    if (!svg || !pane.clientWidth) return;
    const scale = drawingScale();
    svg.style.width = PictureWidth * scale + 'px';
    svg.style.height = PictureHeight * scale + 'px';
    $('zoom-level').textContent = Math.round(scale * 100) + '%';
    $('zoom-fit').classList.toggle('on', !session.zoomChosen());
    $('zoom-fit').setAttribute('aria-pressed', String(!session.zoomChosen()));
  }
  function drawPicture() {
    $('drawing').innerHTML = session.svg(true);
    fitDrawing();
  }

  function buildList() {
    const body = $('list').tBodies[0];
    const rows = ListRows[shownList];
    $('list-title').textContent = ListTitles[shownList];
    body.textContent = '';
    listCells.length = 0;
    const fragment = document.createDocumentFragment();
    for (let i = 0; i < rows; ++i) {
      const tr = document.createElement('tr');
      const a = document.createElement('td');
      a.textContent = String(i * ListSteps[shownList]);
      const v = document.createElement('td');
      tr.append(a, v);
      tr.dataset.row = String(i);
      fragment.append(tr);
      listCells.push(v);
    }
    body.append(fragment);
    for (const b of document.querySelectorAll('#list-tabs button'))
      b.classList.toggle('on', Number(b.dataset.list) === shownList);
  }

  function refreshList() {
    const values = session.list(shownList);
    for (let i = 0; i < listCells.length; ++i)
      if (listCells[i].textContent !== values[i]) listCells[i].textContent = values[i];
    const rows = $('list').tBodies[0].rows;
    if (shownList === 0) {
      const colours = session.instructionColours();
      for (let i = 0; i < rows.length; ++i) {
        const tr = rows[i];
        const colour = colours[i] === '#ffffff' ? '' : colours[i];
        if (tr.dataset.colour !== colour) {
          tr.dataset.colour = colour;
          tr.style.backgroundColor = colour;
          tr.style.color = colour && dark(colour) ? '#fff' : '';
        }
        tr.classList.toggle('selected', i * 4 === selectedAddress);
        tr.classList.toggle('breakpoint', session.breakpoint(i * 4));
      }
    } else {
      const written = new Set(session.written(shownList));
      for (let i = 0; i < rows.length; ++i) {
        rows[i].classList.toggle('written', written.has(i));
        rows[i].classList.toggle('selected', i === selectedRows[shownList]);
      }
    }
  }

  // Whether white text reads better than black on a background such as "#0000ff".
  function dark(hex) {
    const channel = (k) => {
      const c = parseInt(hex.slice(1 + 2 * k, 3 + 2 * k), 16) / 255;
      return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
    };
    const luminance = 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
    return luminance < 0.18;
  }

  function refreshStatus() {
    const steps = session.steps();
    $('status').innerHTML = '';
    const add = (id, label, value) => {
      const span = document.createElement('span');
      span.id = id;
      span.dataset.value = String(value);
      span.textContent = label + ' ' + value;
      $('status').append(span);
    };
    add('pc', 'PC', session.pc());
    add('step-count', 'Steps', steps);
    $('back').disabled = steps === 0;
    $('step-instruction').disabled = session.layout() !== 0;
    $('play').disabled = !playTimer && session.finished();
  }

  // Only while the editor is shown: its tab paints the lines again when it is chosen.
  function colourEditorLines() {
    if (!$('editor').classList.contains('on')) return;
    lineColours = session.instructionColours();
    paintSourceLines();
  }

  // The sentence per stage under the drawing, as the window's panel shows it.
  function showExplanation() {
    const lines = session.explain();
    const box = $('explain');
    while (box.childElementCount > lines.length) box.lastChild.remove();
    while (box.childElementCount < lines.length) {
      const item = document.createElement('li');
      item.append(document.createElement('span'), document.createElement('span'));
      item.firstChild.className = 'swatch';
      box.append(item);
    }
    for (let i = 0; i < lines.length; ++i) {
      const [swatch, text] = box.children[i].children;
      swatch.style.background = lines[i].colour || 'transparent';
      swatch.style.borderColor = lines[i].colour ? '' : 'transparent';
      const shown = lines[i].stage + ': ' + lines[i].text;
      if (text.textContent !== shown) text.textContent = shown;
    }
  }

  function showState() {
    // As the window's list refresh: the highlight follows the selected row's instruction as it moves.
    session.selectInstruction(selectedAddress);
    showExplanation();
    drawPicture();
    refreshList();
    refreshStatus();
    CorvaneStored.keepSteps(session.steps());
    colourEditorLines();
    inspect();
    if ($('diagram').classList.contains('on')) showDiagram();
    CorvanePractice.show();
  }

  // ---- Editor --------------------------------------------------------------------------
  // Only the lines in view are painted under the text: a loaded file may hold 100,000 of them.
  const SourceLineHeight = 20;  // as page.css sets it
  let sourceText = null;
  let sourceLines = [];
  function paintSourceLines() {
    const source = $('source');
    const box = $('source-lines');
    if (source.value !== sourceText) {
      sourceText = source.value;
      sourceLines = sourceText.split('\n');
    }
    const first = Math.min(sourceLines.length, Math.floor(source.scrollTop / SourceLineHeight));
    const count = Math.min(sourceLines.length - first, Math.ceil(box.clientHeight / SourceLineHeight) + 2);
    while (box.childElementCount > count) box.lastChild.remove();
    while (box.childElementCount < count) box.append(document.createElement('div'));
    // As wide as the widest line, so the painted lines scroll sideways with the text.
    const width = source.scrollWidth + 'px';
    for (let k = 0; k < count; ++k) {
      const i = first + k;
      const div = box.children[k];
      const text = sourceLines[i] + '\u200b';
      if (div.textContent !== text) div.textContent = text;
      div.dataset.line = String(i);
      if (div.style.minWidth !== width) div.style.minWidth = width;
      div.classList.toggle('error', markedLines.has(i));
      const colour = i < lineColours.length && lineColours[i] !== '#ffffff' ? lineColours[i] : '';
      // A painted line shows another line of the text after a scroll, so all of it is set.
      div.dataset.colour = colour;
      div.style.backgroundColor = colour;
      div.style.color = colour && dark(colour) && !markedLines.has(i) ? '#fff' : '';
    }
    box.scrollTop = source.scrollTop - first * SourceLineHeight;
    box.scrollLeft = source.scrollLeft;
  }

  function buildDataWords(values) {
    const body = $('data-words').tBodies[0];
    body.textContent = '';
    const fragment = document.createDocumentFragment();
    for (let i = 0; i < 512; ++i) {
      const tr = document.createElement('tr');
      const th = document.createElement('th');
      th.textContent = String(i);
      const td = document.createElement('td');
      const input = document.createElement('input');
      input.type = 'text';
      input.inputMode = 'numeric';
      input.value = values ? values[i] : '0';
      input.setAttribute('aria-label', 'Data word ' + i);
      td.append(input);
      tr.append(th, td);
      fragment.append(tr);
    }
    body.append(fragment);
  }
  function dataWordsText() {
    return Array.from($('data-words').querySelectorAll('input'), (i) => i.value).join('\n');
  }

  // keepText: the editor keeps the text as it stands rather than the assembler's rewrite of it.
  function showParsed(result, keepText) {
    if (result.tooLarge) {
      $('messages').textContent = 'The program text holds more than 1048576 bytes, the most a program may have; ' +
        'it was not parsed.';
      paintSourceLines();
      return;
    }
    if (!keepText && $('source').value !== result.text) $('source').value = result.text;
    markedLines = new Set(result.marked);
    let text;
    if (result.errors === 0) {
      text = 'Instructions successfully parsed. Your program is now ready to run.';
    } else {
      text = (result.errors === 1 ? 'There was 1 error when parsing the instructions.\n'
        : 'There were ' + result.errors + ' errors when parsing the instructions.\n') +
        'These errors are listed below and highlighted above.\n\n';
    }
    text += result.messages.join('\n');
    const notices = [result.cutNotice, result.excessNotice, ...markDataWords(result.badWords), result.keptNotice];
    for (const notice of notices) if (notice) text += '\n\n' + notice;
    $('messages').textContent = text;
    $('messages').classList.toggle('has-errors', result.errors > 0);
    parsedOnce = true;
    buildList();
    showState();
    keepWork();
  }

  // A word that is no number reads 0, as in the window's grid; its cell keeps what was typed,
  // marked, so it can be put right. The notices name each such word.
  function markDataWords(bad) {
    const inputs = $('data-words').querySelectorAll('input');
    for (const input of inputs) input.classList.remove('invalid');
    const notices = [];
    for (const item of bad || []) {
      inputs[item.index].classList.add('invalid');
      notices.push(item.notice);
    }
    return notices;
  }

  // ---- Kept work -------------------------------------------------------------------------
  function keepWork() {
    notKeptSaid = false;  // the messages were written anew
    keptOrSaid(CorvaneStored.keepProgram($('source').value) && CorvaneStored.keepData(dataWordsText()));
    CorvaneStored.keepSteps(session.steps());
  }
  // Said once, under the messages, while the browser keeps nothing: only Save keeps the work then.
  let notKeptSaid = false;
  function keptOrSaid(kept) {
    if (kept) {
      notKeptSaid = false;
      return;
    }
    if (notKeptSaid) return;
    notKeptSaid = true;
    $('messages').textContent += (($('messages').textContent ? '\n\n' : '') +
      'This browser does not keep the program and data for the next visit (its storage is full or blocked); ' +
      'use Save to keep them.');
  }
  // The program, the data words and the step count of the last visit, as they were left.
  function restoreWork() {
    const work = CorvaneStored.restoreWork(core.Session.maxProgramBytes(), 512);
    if (!work) return false;
    $('source').value = work.program;
    buildDataWords(work.data);
    // As it was typed, even where the assembler would write it otherwise.
    showParsed(session.parse(work.program, dataWordsText()), true);
    for (let i = 0; i < work.steps; ++i) session.step();
    showState();
    return true;
  }
  function startOver() {
    if (!confirm('Start over with an empty program and data? The program in the editor is lost.')) return;
    play(false);
    CorvaneStored.forgetWork();
    $('source').value = '';
    buildDataWords(null);
    session.setLayout(0);
    keepSettings();
    showOptions();
    // Parse would keep the last good program running, as it does for any text with errors.
    showParsed(session.openEmpty());
  }

  function parse() {
    play(false);
    showParsed(session.parse($('source').value, dataWordsText()));
    return true;
  }

  function save() {
    if (!parse()) return;
    // The bytes as the window writes them: a byte that is no UTF-8 stays the byte it was.
    const blob = new Blob([session.definitionBytes()], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = core.Session.savedFileName();
    const notice = session.savedNotice();
    if (notice) $('messages').textContent += '\n\n' + notice;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // The browser answers what the user did meanwhile, then the work goes on.
  const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
  let loads = 0;  // the latest load: one still under way when another starts gives way

  function load(file) {
    play(false);
    const ticket = ++loads;
    // Refused before a byte is read: the page stays as it was and answers at once.
    if (file.size > core.Session.maxProgramBytes()) {
      $('messages').textContent = core.Session.tooLargeFile(file.name, file.size);
      return;
    }
    const reader = new FileReader();
    reader.onload = async () => {
      if (ticket !== loads) return;
      // The bytes reach the core as they are, none taken for a character.
      const result = session.loadDefinition(new Uint8Array(reader.result));
      if (result.tooLarge) {
        $('messages').textContent = core.Session.tooLargeFile(file.name, reader.result.byteLength);
        return;
      }
      await showLoaded(result, ticket);
    };
    reader.onerror = () => {
      $('messages').textContent = 'The file ' + file.name + ' could not be read; the program and data are as they were.';
    };
    reader.readAsArrayBuffer(file);
  }

  async function showLoaded(result, ticket) {
    buildDataWords(result.data.split('\n'));
    $('source').value = result.text;
    await nextTask();
    if (ticket !== loads) return;
    // What the user now sees is parsed again together with the data words, as the desktop does.
    parse();
  }

  // ---- Examples ------------------------------------------------------------------------
  // The examples bundled into the page, one button each with the README's line about it.
  function buildExamples() {
    const list = $('examples-list');
    for (const entry of core.Session.examples()) {
      const button = document.createElement('button');
      button.type = 'button';
      button.setAttribute('role', 'menuitem');
      button.dataset.file = entry.file;
      const name = document.createElement('strong');
      name.textContent = entry.file;
      const line = document.createElement('span');
      line.textContent = entry.description;
      button.append(name, line);
      button.addEventListener('click', () => openExample(entry.file));
      list.append(button);
    }
  }
  async function openExample(file) {
    play(false);
    $('examples-menu').open = false;
    const ticket = ++loads;
    const result = session.loadExample(file);
    if (result.problem !== undefined) {
      $('messages').textContent = 'The example ' + file + ' could not be read: ' + result.problem + '.';
      return;
    }
    await showLoaded(result, ticket);
    if (ticket === loads) showState();
  }

  // ---- The lists from the keyboard ------------------------------------------------------
  // As in the window's list: Up and Down move the selection in the focused list, B or F9
  // sets or removes the breakpoint on the selected instruction row; the clicker's keys
  // (Page Down, Right, ...) still step.
  function selectRow(row) {
    const rows = ListRows[shownList];
    row = Math.max(0, Math.min(rows - 1, row));
    selectedRows[shownList] = row;
    if (shownList === 0) {
      selectedAddress = row * 4;
      session.selectInstruction(selectedAddress);
      showState();
    } else {
      refreshList();
    }
    const tr = $('list').tBodies[0].rows[row];
    const box = $('list-box');
    const head = $('list').tHead.offsetHeight;
    if (tr.offsetTop - head < box.scrollTop) box.scrollTop = tr.offsetTop - head;
    else if (tr.offsetTop + tr.offsetHeight > box.scrollTop + box.clientHeight)
      box.scrollTop = tr.offsetTop + tr.offsetHeight - box.clientHeight;
  }
  function listKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const selected = shownList === 0 ? selectedAddress / 4 : selectedRows[shownList];
    if (event.key === 'ArrowDown') selectRow(selected + 1);
    else if (event.key === 'ArrowUp') selectRow(selected - 1);
    else if ((event.key === 'b' || event.key === 'B' || event.key === 'F9') && shownList === 0) {
      session.toggleBreakpoint(selectedAddress);
      refreshList();
    } else return;
    event.preventDefault();
    event.stopPropagation();
  }

  // ---- Zoom and Text Size ---------------------------------------------------------------
  // In the window's steps, keeping the point under the mouse (or the pane's middle) in place.
  function zoomBy(inwards, clientX, clientY) {
    const pane = $('drawing-pane');
    const box = pane.getBoundingClientRect();
    const px = clientX === undefined ? box.width / 2 : clientX - box.left;
    const py = clientY === undefined ? box.height / 2 : clientY - box.top;
    const before = drawingScale();
    const now = Math.round(before * 100);
    setZoom(core.Session.zoomStep(now, inwards), true);
    const ratio = drawingScale() / before;
    pane.scrollLeft = (pane.scrollLeft + px) * ratio - px;
    pane.scrollTop = (pane.scrollTop + py) * ratio - py;
  }
  function setZoom(percent, chosen) {
    session.setZoom(percent, chosen);
    keepSettings();
    fitDrawing();
  }
  function zoomKey(event) {
    if (!event.ctrlKey || event.altKey || event.metaKey || !$('simulator').classList.contains('on')) return;
    if (event.key === '+' || event.key === '=') zoomBy(true);
    else if (event.key === '-' || event.key === '_') zoomBy(false);
    else if (event.key === '0') setZoom(100, true);
    else return;
    event.preventDefault();
  }
  function zoomWheel(event) {
    if (!event.ctrlKey || event.deltaY === 0) return;
    event.preventDefault();
    zoomBy(event.deltaY < 0, event.clientX, event.clientY);
  }
  function showTextSize() {
    const percent = session.textPercent();
    $('text-size').value = String(percent);
    document.body.style.setProperty('--text-scale', String(percent / 100));
    Diagram.scale(percent / 100);
  }
  function bindViewTools() {
    $('zoom-in').addEventListener('click', () => zoomBy(true));
    $('zoom-out').addEventListener('click', () => zoomBy(false));
    $('zoom-fit').addEventListener('click', () => setZoom(Math.round(fitScale() * 100), false));
    document.addEventListener('keydown', zoomKey);
    $('drawing-pane').addEventListener('wheel', zoomWheel, { passive: false });
    $('text-size').addEventListener('change', () => {
      session.setTextPercent(Number($('text-size').value));
      keepSettings();
      showTextSize();
      showState();
    });
    showTextSize();
  }

  // ---- A link to a moment ---------------------------------------------------------------
  // Copy link puts the running program, its data words, the layout, the selected row and the
  // step into the link's fragment (the core makes it, as corvane-run --link does); opening
  // such a link shows that moment. The work kept before is moved aside, never lost.
  const LayoutNames = ['the single-cycle layout', 'the pipelined layout', 'the data forwarding layout',
    'the hazard detection layout'];
  const AsideSentence = 'The program this browser kept before is set aside: Bring back my earlier program returns it.';
  function sayAboutLink(text, problem, link) {
    $('link-bar').hidden = false;
    $('link-bar').classList.toggle('problem', problem);
    $('link-said').textContent = text;
    $('link-text').hidden = link === undefined;
    if (link !== undefined) $('link-text').value = link;
    $('bring-back').hidden = !CorvaneStored.hasWorkAside();
  }
  async function copyLink() {
    play(false);
    const made = session.momentLink(location.href.split('#')[0], selectedAddress);
    if (made.problem !== undefined) return sayAboutLink(made.problem, true);
    sayAboutLink('The link to this moment:', false, made.link);
    $('link-text').focus();
    $('link-text').select();
    try {
      await navigator.clipboard.writeText(made.link);
      $('link-said').textContent = 'Copied to the clipboard, the link to this moment:';
    } catch (e) {
      $('link-said').textContent = 'The link to this moment (Ctrl+C copies it):';
    }
  }
  // The moment in the address's fragment, when it holds one: true when it was taken (or refused).
  function openLinkedMoment() {
    const fragment = location.hash;
    if (!fragment.startsWith('#moment=')) return false;
    play(false);
    // A reload then shows the work as it goes on from here, not the link's moment again.
    history.replaceState(null, '', location.href.split('#')[0]);
    const aside = CorvaneStored.setWorkAside();
    const result = session.openMoment(fragment);
    if (result.problem !== undefined) {
      ++loads;
      $('source').value = '';
      buildDataWords(null);
      showParsed(session.openEmpty());
      sayAboutLink(result.problem + (aside ? ' ' + AsideSentence : ''), true);
      return true;
    }
    ++loads;
    buildDataWords(result.data.split('\n'));
    selectedAddress = result.row;
    selectedRows[0] = result.row / 4;
    keepSettings();
    showOptions();
    showParsed(result);
    sayAboutLink('This page opened a link: ' + LayoutNames[result.layout] + ', step ' + result.steps + '.' +
      (aside ? ' ' + AsideSentence : ''), false);
    return true;
  }
  function bringBackWork() {
    if (!CorvaneStored.bringBackWork()) return;
    play(false);
    $('link-bar').hidden = true;
    if (!restoreWork()) showState();
  }
  function bindLinks() {
    $('copy-link').addEventListener('click', copyLink);
    $('bring-back').addEventListener('click', bringBackWork);
    $('link-bar-close').addEventListener('click', () => { $('link-bar').hidden = true; });
    window.addEventListener('hashchange', openLinkedMoment);
  }

  // ---- Clock ---------------------------------------------------------------------------
  function step() {
    play(false);
    session.step();
    showState();
  }
  function back() {
    play(false);
    session.back();
    showState();
  }
  function reset() {
    play(false);
    session.reset();
    showState();
  }
  function stepInstruction() {
    play(false);
    session.stepInstruction();
    showState();
  }
  function runToEnd() {
    play(false);
    const run = session.runToEnd();
    showState();
    if (!run.finished && !run.atBreakpoint)
      alert('The program has not ended after 100,000 steps; it may loop for ever. Press Run to end again to go on.');
  }
  function playTick() {
    if (session.finished()) return play(false);
    session.step();
    showState();
    if (session.finished() || session.atBreakpoint()) play(false);
  }
  function play(start) {
    if (!start) {
      if (playTimer) clearInterval(playTimer);
      playTimer = null;
    } else if (!playTimer && !session.finished()) {
      playTimer = setInterval(playTick, 10000 / Number($('pace').value));
    }
    $('play').innerHTML = playTimer ? '<u>P</u>ause' : '<u>P</u>lay';
    refreshStatus();
  }

  // ---- Pop-ups -------------------------------------------------------------------------
  function worldPoint(event) {
    const svg = $('drawing').querySelector('svg');
    if (!svg) return null;
    const box = svg.getBoundingClientRect();
    const px = (event.clientX - box.left) * PictureWidth / box.width;
    const py = (event.clientY - box.top) * PictureHeight / box.height;
    return { x: Math.trunc(px * 250 / 1150), y: Math.trunc((PictureHeight - py) * 174 / 870), box };
  }
  // The inspector line under the drawing: the core's words for what the mouse rests on,
  // kept up to date as the values change under a resting mouse.
  let inspected = null;
  function inspect() {
    const line = $('inspector');
    const hint = !inspected;
    line.textContent = hint ? core.Session.inspectorHint() : session.inspectAt(inspected.x, inspected.y);
    line.classList.toggle('hint', hint || line.textContent === core.Session.inspectorHint());
  }
  let tipKey = '';
  function hover(event) {
    const p = worldPoint(event);
    inspected = p ? { x: p.x, y: p.y } : null;
    inspect();
    const tip = $('tip');
    const found = p && session.popupAlongWires(p.x, p.y);
    if (!found || found.text === undefined) {
      tip.hidden = true;
      tipKey = '';
      return;
    }
    const key = [found.left, found.bottom, found.right, found.top].join(',');
    if (key === tipKey && !tip.hidden) return;
    tipKey = key;
    tip.textContent = found.text;
    tip.style.maxWidth = found.component ? '500px' : '220px';
    tip.hidden = false;
    const pane = $('drawing-pane').getBoundingClientRect();
    let x = event.clientX - pane.left + $('drawing-pane').scrollLeft + 12;
    let y = event.clientY - pane.top + $('drawing-pane').scrollTop + 16;
    const width = tip.offsetWidth, height = tip.offsetHeight;
    if (x + width > $('drawing-pane').scrollWidth) x = Math.max(0, x - width - 24);
    if (y + height > $('drawing-pane').scrollHeight) y = Math.max(0, y - height - 32);
    tip.style.left = x + 'px';
    tip.style.top = y + 'px';
  }

  // ---- Pipeline diagram ----------------------------------------------------------------
  // Only the rows and cycles in view are drawn: a long run keeps thousands of each. The box
  // scrolls over a space of the whole diagram's size; the drawn part stays in view on it.
  const Diagram = {
    AddressWidth: 72, TextWidth: 200, CellWidth: 58, RowHeight: 22,
    // The cells grow with the Text Size, as the window's diagram does.
    scale(k) {
      Object.assign(this, { AddressWidth: 72 * k, TextWidth: 200 * k, CellWidth: 58 * k, RowHeight: 22 * k });
    },
  };
  let diagramShape = null;
  let diagramFrame = 0;

  // The cycles and rows drawn, and how many of each fit whole.
  function diagramView() {
    const box = $('diagram-box');
    const columns = Math.max(1, Math.floor((box.clientWidth - Diagram.AddressWidth - Diagram.TextWidth) / Diagram.CellWidth));
    const rows = Math.max(1, Math.floor(box.clientHeight / Diagram.RowHeight) - 1);
    const first = diagramShape.first + Math.floor(box.scrollLeft / Diagram.CellWidth);
    const firstRow = Math.floor(box.scrollTop / Diagram.RowHeight);
    return {
      columns, rows, first, firstRow,
      // One more of each, partly in view.
      last: Math.min(diagramShape.last, first + columns),
      endRow: Math.min(diagramShape.rows, firstRow + rows + 1),
    };
  }

  // As the window: the current cycle and the rows in it are kept in view.
  function followDiagram() {
    const box = $('diagram-box');
    const seen = diagramView();
    if (diagramShape.last >= seen.first + seen.columns || diagramShape.last < seen.first)
      box.scrollLeft = Math.max(0, diagramShape.last - seen.columns + 1 - diagramShape.first) * Diagram.CellWidth;
    if (diagramShape.currentEnd > seen.firstRow + seen.rows || diagramShape.currentFirst < seen.firstRow)
      box.scrollTop = Math.max(0, diagramShape.currentEnd - seen.rows) * Diagram.RowHeight;
  }

  function showDiagram() {
    // The lines under the cells first: they take their height from the box before it is followed.
    showDiagramNotes();
    diagramShape = session.diagramShape();
    $('diagram-note').textContent = diagramShape.note ||
      (diagramShape.rows ? '' : 'No instruction has been fetched since the last reset.');
    // A column and a row to spare, so the last of each can be scrolled into view whole.
    const space = $('diagram-space');
    const cycles = diagramShape.last - diagramShape.first + 1;
    space.style.width = Diagram.AddressWidth + Diagram.TextWidth + (cycles + 1) * Diagram.CellWidth + 'px';
    space.style.height = (diagramShape.rows + 2) * Diagram.RowHeight + 'px';
    followDiagram();
    drawDiagram();
  }

  // The lines under the cells, as the window's diagram window and the text diagram have them.
  function showDiagramNotes() {
    const notes = session.diagramNotes();
    $('diagram-figures').textContent = notes.figures;
    $('diagram-cells').textContent = notes.cells;
    $('diagram-marks').textContent = notes.marks;
    $('diagram-hazards').hidden = notes.hazards.length === 0;
    $('diagram-hazard-legend').textContent = notes.hazardLegend;
    const list = $('diagram-hazard-lines');
    list.textContent = '';
    for (const line of notes.hazards) {
      const item = document.createElement('li');
      item.textContent = line;
      list.append(item);
    }
  }

  function drawDiagram() {
    diagramFrame = 0;
    if (!diagramShape) return;
    const box = $('diagram-box');
    const view = $('diagram-view');
    view.style.width = box.clientWidth + 'px';
    view.style.height = box.clientHeight + 'px';
    const seen = diagramView();
    const table = $('diagram-table');
    table.textContent = '';
    const columns = document.createElement('colgroup');
    const widths = [Diagram.AddressWidth, Diagram.TextWidth];
    for (let c = seen.first; c <= seen.last; ++c) widths.push(Diagram.CellWidth);
    for (const width of widths) {
      const col = document.createElement('col');
      col.style.width = width + 'px';
      columns.append(col);
    }
    table.append(columns);
    table.style.width = widths.reduce((a, b) => a + b, 0) + 'px';
    const head = table.createTHead().insertRow();
    head.insertCell().textContent = 'Address';
    head.insertCell().textContent = 'Instruction';
    for (let c = seen.first; c <= seen.last; ++c) {
      const td = head.insertCell();
      td.textContent = String(c);
      if (c === diagramShape.last) td.className = 'now';
    }
    const body = table.createTBody();
    for (const row of session.diagramRows(seen.firstRow, seen.endRow, seen.first, seen.last)) {
      const tr = body.insertRow();
      tr.insertCell().textContent = String(row.address);
      const name = tr.insertCell();
      name.textContent = row.text;
      name.style.borderLeft = '6px solid ' + row.colour;
      tr.style.setProperty('--row', row.colour + '40');
      row.cells.forEach((cell, i) => {
        const td = tr.insertCell();
        td.textContent = cell;
        if (cell) td.className = 'stage';
        if (row.marks[i]) td.title = row.marks[i];
      });
    }
  }

  // Scrolling draws again once a frame, whatever the number of scroll events.
  function diagramScrolled() {
    if (!diagramFrame) diagramFrame = requestAnimationFrame(drawDiagram);
  }

  // ---- Options -------------------------------------------------------------------------
  function showOptions() {
    for (const input of document.querySelectorAll('#colours input'))
      input.value = session.colour(Number(input.dataset.colour));
    for (const box of document.querySelectorAll('#options input[data-flag]'))
      box.checked = session.flag(Number(box.dataset.flag));
    for (const radio of document.querySelectorAll('#formats input'))
      radio.checked = session.flag(Number(radio.value));
    $('layout').value = String(session.layout());
    $('show-values').checked = session.showsValues();
    $('simulator').classList.toggle('no-left', !session.flag(13));
    fitDrawing();
  }
  function optionsChanged() {
    keepSettings();
    showOptions();
    buildList();
    showState();
  }
  function buildOptions() {
    const box = $('colours');
    for (const [id, name] of ColourNames) {
      const label = document.createElement('label');
      const input = document.createElement('input');
      input.type = 'color';
      input.dataset.colour = String(id);
      input.addEventListener('input', () => {
        const v = input.value;
        session.setColour(id, parseInt(v.slice(1, 3), 16), parseInt(v.slice(3, 5), 16), parseInt(v.slice(5, 7), 16));
        keepSettings();
        showState();
      });
      label.append(input, ' ' + name);
      box.append(label);
    }
    for (const flag of document.querySelectorAll('#options input[data-flag]'))
      flag.addEventListener('change', () => {
        session.setFlag(Number(flag.dataset.flag), flag.checked);
        optionsChanged();
      });
    $('options-defaults').addEventListener('click', () => {
      session.resetSettings();
      optionsChanged();
    });
    $('options-open').addEventListener('click', () => $('options').showModal());
  }

  // ---- Wiring --------------------------------------------------------------------------
  // Only text is typed: a drop-down, a radio button or a check box leaves the clicker's keys to the clock.
  function typing(target) {
    if (!target) return false;
    if (target.tagName === 'TEXTAREA') return true;
    // The link shown after Copy link is there to be copied, not typed in.
    return target.tagName === 'INPUT' && ['text', 'number', 'search'].includes(target.type) && !target.readOnly;
  }

  function start(Module) {
    core = Module;
    session = new Module.Session();
    CorvaneStored.restore(session, $('pace'));

    buildOptions();
    bindViewTools();
    buildExamples();
    buildDataWords(null);
    showOptions();
    buildList();
    bindLinks();
    if (!openLinkedMoment() && !restoreWork()) showState();

    for (const tab of document.querySelectorAll('#tabs button'))
      tab.addEventListener('click', () => {
        for (const t of document.querySelectorAll('#tabs button')) t.classList.toggle('on', t === tab);
        for (const p of document.querySelectorAll('.page')) p.classList.toggle('on', p.id === tab.dataset.page);
        if (tab.dataset.page === 'diagram') showDiagram();
        if (tab.dataset.page === 'editor') colourEditorLines();
        if (tab.dataset.page === 'simulator') fitDrawing();
      });
    for (const tab of document.querySelectorAll('#list-tabs button'))
      tab.addEventListener('click', () => {
        shownList = Number(tab.dataset.list);
        buildList();
        refreshList();
      });
    $('list').addEventListener('click', (event) => {
      const tr = event.target.closest('tr');
      if (!tr || tr.dataset.row === undefined) return;
      selectRow(Number(tr.dataset.row));
    });
    $('list-box').addEventListener('keydown', listKey);
    $('list').addEventListener('dblclick', (event) => {
      const tr = event.target.closest('tr');
      if (!tr || tr.dataset.row === undefined || shownList !== 0) return;
      session.toggleBreakpoint(Number(tr.dataset.row) * 4);
      refreshList();
    });
    $('layout').addEventListener('change', () => {
      play(false);
      session.setLayout(Number($('layout').value));
      keepSettings();
      showState();
    });
    for (const radio of document.querySelectorAll('#formats input'))
      radio.addEventListener('change', () => {
        session.setFlag(Number(radio.value), true);
        optionsChanged();
      });
    $('show-values').addEventListener('change', () => {
      session.showValues($('show-values').checked);
      keepSettings();
      showState();
    });
    $('step').addEventListener('click', step);
    $('back').addEventListener('click', back);
    $('reset').addEventListener('click', reset);
    $('step-instruction').addEventListener('click', stepInstruction);
    $('run').addEventListener('click', runToEnd);
    $('play').addEventListener('click', () => play(!playTimer));
    $('pace').addEventListener('change', () => {
      CorvaneStored.keepPace($('pace').value);
      if (playTimer) {
        play(false);
        play(true);
      }
    });
    $('parse').addEventListener('click', parse);
    $('save').addEventListener('click', save);
    $('load').addEventListener('change', () => {
      const file = $('load').files[0];
      if (file) load(file);
      $('load').value = '';
    });
    $('source').addEventListener('input', () => {
      markedLines = new Set();
      paintSourceLines();
      keptOrSaid(CorvaneStored.keepProgram($('source').value));
    });
    $('data-words').addEventListener('input', (event) => {
      event.target.classList.remove('invalid');
      keptOrSaid(CorvaneStored.keepData(dataWordsText()));
    });
    $('start-over').addEventListener('click', startOver);
    $('source').addEventListener('scroll', paintSourceLines);

    const drawing = $('drawing');
    drawing.addEventListener('click', step);
    drawing.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      session.setFlag(13, !session.flag(13));
      keepSettings();
      showOptions();
    });
    drawing.addEventListener('mousemove', hover);
    drawing.addEventListener('mouseleave', () => {
      $('tip').hidden = true;
      tipKey = '';
      inspected = null;
      inspect();
    });
    // A presenter's clicker sends these keys; text fields keep them for editing.
    document.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || typing(event.target)) return;
      if (!$('simulator').classList.contains('on')) return;
      const key = event.key;
      if (key === 'PageDown' || key === 'ArrowRight') step();
      else if (key === 'PageUp' || key === 'ArrowLeft') back();
      else if (key === 'Home') reset();
      else return;
      event.preventDefault();
    });
    window.addEventListener('resize', () => {
      fitDrawing();
      if ($('diagram').classList.contains('on')) showDiagram();
    });
    $('diagram-box').addEventListener('scroll', diagramScrolled);
    $('loading').remove();
    document.body.dataset.ready = 'true';
    window.corvane = { session, showState };
    CorvanePractice.start(session, showState, Module.Session.practiceKindLabels());
  }

  CorvaneModule().then(start, (error) => {
    $('loading').textContent = 'Corvane could not start in this browser: ' + error;
  });
})();
