// Practice in the page: one question about the coming step under the drawing, from the core
// (the same as the window's and `corvane-run --questions --seed 0`). The answer typed or
// picked goes to the session as it changes; Step marks it, the core's sentence says why, and
// Back takes it back. The kinds asked are chosen in Options and kept with the view preferences.
'use strict';

const CorvanePractice = (function () {
  const $ = (id) => document.getElementById(id);
  let session = null;
  let redraw = null;
  let shownAsks = -1;

  function keep() {
    CorvaneStored.keepSettings(session);
  }

  // After every change of the page's state (page.js calls it at the end of showState).
  function show() {
    if (!session) return;
    const state = session.practiceState();
    $('practice').classList.toggle('on', state.on);
    $('practice').setAttribute('aria-pressed', String(state.on));
    $('practice-box').hidden = !state.on;
    if (!state.on) return;
    const asked = state.ask !== undefined;
    const choice = asked && state.choices.length > 0;
    const question = $('practice-question');
    const text = asked ? state.ask : 'Nothing to ask about this step: press Step.';
    if (question.textContent !== text) question.textContent = text;
    question.dataset.kind = asked ? state.kind : '';
    question.dataset.step = String(state.step);
    // A new question: the fields start empty.
    if (state.asks !== shownAsks) {
      shownAsks = state.asks;
      $('practice-answer').value = '';
      const select = $('practice-choice');
      select.textContent = '';
      const none = document.createElement('option');
      none.value = '';
      none.textContent = 'Choose…';
      select.append(none);
      for (const c of choice ? state.choices : []) {
        const option = document.createElement('option');
        option.value = c;
        option.textContent = c;
        select.append(option);
      }
      session.practiceType('');
    }
    $('practice-answer').hidden = !asked || choice;
    $('practice-choice').hidden = !choice;
    $('practice-result').textContent = state.result;
    $('practice-score').textContent = state.score;
  }

  function toggle() {
    const on = !session.practiceState().on;
    session.setPractice(on);
    shownAsks = -1;
    redraw();
    if (on && !$('practice-answer').hidden) $('practice-answer').focus();
  }

  // A check box per kind in Options, as the window's dialog has them.
  function buildKinds(labels) {
    const box = $('practice-kinds');
    labels.forEach((name, k) => {
      const label = document.createElement('label');
      const input = document.createElement('input');
      input.type = 'checkbox';
      input.dataset.kind = String(k);
      input.addEventListener('change', () => {
        let kinds = 0;
        for (const b of box.querySelectorAll('input[data-kind]')) if (b.checked) kinds |= 1 << Number(b.dataset.kind);
        session.setPracticeKinds(kinds);
        keep();
        redraw();
      });
      label.append(input, ' ' + name);
      box.append(label);
    });
    showKinds();
  }
  function showKinds() {
    const kinds = session.practiceKinds();
    for (const b of $('practice-kinds').querySelectorAll('input[data-kind]'))
      b.checked = (kinds & (1 << Number(b.dataset.kind))) !== 0;
  }

  function start(theSession, showState, labels) {
    session = theSession;
    redraw = showState;
    buildKinds(labels);
    $('practice').addEventListener('click', toggle);
    $('practice-answer').addEventListener('input', () => session.practiceType($('practice-answer').value));
    $('practice-choice').addEventListener('change', () => session.practiceType($('practice-choice').value));
    // Enter answers: the step is taken as with Step.
    $('practice-answer').addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      $('step').click();
    });
    $('options-open').addEventListener('click', showKinds);
    show();
  }

  return { start, show };
})();
