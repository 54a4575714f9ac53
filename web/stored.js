// What the page keeps in the browser's storage. Anything kept there may have been changed by
// hand, by another version or by a broken write, so each value is checked when the page
// starts: one the page cannot take is replaced by its default, and the page starts as usual.
// A kept value is only ever compared or handed to the core as text, never made into a
// selector, markup or script.
'use strict';

const CorvaneStored = (function () {
  const SettingsKey = 'corvane.conf';
  const ViewSettingsKey = 'corvane-view.conf';
  const PaceKey = 'corvane.playTenths';
  // The work in the editor, kept after every change so a reload or a closed tab loses nothing.
  const ProgramKey = 'corvane.program';
  const DataKey = 'corvane.data';
  const StepsKey = 'corvane.steps';
  // The work kept before a link to a moment opened, so the link never costs it.
  const AsideKeys = { [ProgramKey]: 'corvane.aside.program', [DataKey]: 'corvane.aside.data', [StepsKey]: 'corvane.aside.steps' };
  const LongestWord = 64;  // far longer than any number a data cell takes
  const MostSteps = 1000000;

  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  function get(store, key) {
    try { return store.getItem(key); } catch (e) { return null; }
  }
  function put(store, key, value) {
    try {
      store.setItem(key, value);
      return true;
    } catch (e) {
      return false;  // full or blocked
    }
  }

  // A settings text is read by the core, which refuses one larger than a settings file may be
  // and takes each entry it understands over the defaults; the kept copy then becomes the text
  // the core holds, so an entry it could not take stands at its default there too.
  function restoreText(store, key, read, text) {
    const kept = get(store, key);
    if (kept === null) return;
    read(kept);
    const taken = text();
    if (taken !== kept) put(store, key, taken);
  }

  return {
    // Before the page is first drawn: the preferences into the session, the pace into its list.
    restore(session, pace) {
      const store = storage();
      if (!store) return;
      restoreText(store, ViewSettingsKey, (t) => session.readViewSettings(t), () => session.viewSettingsText());
      restoreText(store, SettingsKey, (t) => session.readSettings(t), () => session.settingsText());
      const kept = get(store, PaceKey);
      if (kept === null) return;
      if (Array.from(pace.options, (option) => option.value).includes(kept)) pace.value = kept;
      else put(store, PaceKey, pace.value);
    },
    keepSettings(session) {
      const store = storage();
      if (!store) return;
      put(store, SettingsKey, session.settingsText());
      put(store, ViewSettingsKey, session.viewSettingsText());
    },
    // False when the browser would not keep it (no storage, or full).
    keepProgram(text) {
      const store = storage();
      return Boolean(store) && put(store, ProgramKey, text);
    },
    keepData(text) {
      const store = storage();
      return Boolean(store) && put(store, DataKey, text);
    },
    keepSteps(steps) {
      const store = storage();
      if (store && get(store, StepsKey) !== String(steps)) put(store, StepsKey, String(steps));
    },
    forgetWork() {
      const store = storage();
      if (!store) return;
      for (const key of [ProgramKey, DataKey, StepsKey]) {
        try { store.removeItem(key); } catch (e) { /* blocked */ }
      }
    },
    // The kept work, each part checked: a program longer than a program may be, data that is
    // not at most `words` short lines or a step count that is no small whole number is
    // replaced by its default (and the default kept). Null when nothing was kept.
    restoreWork(mostBytes, words) {
      const store = storage();
      if (!store) return null;
      const program = get(store, ProgramKey), data = get(store, DataKey), steps = get(store, StepsKey);
      if (program === null && data === null) return null;
      const work = { program: '', data: null, steps: 0 };
      if (program !== null && program.length <= mostBytes) work.program = program;
      else put(store, ProgramKey, '');
      const lines = data === null ? null : data.split('\n');
      if (lines && lines.length <= words && lines.every((line) => line.length <= LongestWord)) {
        work.data = Array.from({ length: words }, (_, i) => (i < lines.length ? lines[i] : '0'));
      } else {
        try { store.removeItem(DataKey); } catch (e) { /* blocked */ }
      }
      if (steps !== null && /^[0-9]{1,7}$/.test(steps) && Number(steps) <= MostSteps) work.steps = Number(steps);
      else put(store, StepsKey, '0');
      return work;
    },
    // Before a link replaces the work: the kept work moved aside, over any moved aside before.
    // True when there was work to keep (a program or a data word that is not 0).
    setWorkAside() {
      const store = storage();
      if (!store) return false;
      const program = get(store, ProgramKey), data = get(store, DataKey);
      const worth = (program !== null && program.trim() !== '') ||
        (data !== null && data.split('\n').some((word) => word.trim() !== '' && word.trim() !== '0'));
      if (!worth) return false;
      for (const [key, aside] of Object.entries(AsideKeys)) {
        const value = get(store, key);
        if (value === null) {
          try { store.removeItem(aside); } catch (e) { /* blocked */ }
        } else if (!put(store, aside, value)) {
          return false;
        }
      }
      return true;
    },
    hasWorkAside() {
      const store = storage();
      return Boolean(store) && get(store, AsideKeys[ProgramKey]) !== null;
    },
    // The work moved aside back in place of the kept work; false when there is none.
    bringBackWork() {
      const store = storage();
      if (!store || get(store, AsideKeys[ProgramKey]) === null) return false;
      for (const [key, aside] of Object.entries(AsideKeys)) {
        const value = get(store, aside);
        try {
          if (value === null) store.removeItem(key);
          else store.setItem(key, value);
          store.removeItem(aside);
        } catch (e) {
          return false;
        }
      }
      return true;
    },
    keepPace(value) {
      const store = storage();
      if (store) put(store, PaceKey, value);
    },
  };
})();
