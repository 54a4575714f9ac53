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

  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  function get(store, key) {
    try { return store.getItem(key); } catch (e) { return null; }
  }
  function put(store, key, value) {
    try { store.setItem(key, value); } catch (e) { /* full or blocked */ }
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
    keepPace(value) {
      const store = storage();
      if (store) put(store, PaceKey, value);
    },
  };
})();
