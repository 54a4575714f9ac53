// The page opens without a network once visited: the service worker keeps its files. Opened
// from the disk (file://) the page needs none, and browsers allow none there.
'use strict';

if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.protocol === 'http:')) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch(() => { /* the page works as before without it */ });
  });
}
