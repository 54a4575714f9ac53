// The page's service worker: keeps the page, the core and the help pages once the page has
// been opened over the network, so it opens and runs without one. Each request goes to the
// network first, so a newer page replaces the kept one as soon as the network is back.
'use strict';

const Kept = 'corvane-page';
const PageFiles = ['./', 'index.html', 'page.js', 'stored.js', 'offline.js', 'page.css', 'corvane.js',
  'manifest.webmanifest', 'icons/corvane-192.png', 'icons/corvane-512.png', 'help/files.json'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(Kept);
    await cache.addAll(PageFiles);
    const help = await (await cache.match('help/files.json')).json();
    await cache.addAll(help.map((name) => 'help/' + encodeURIComponent(name)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(Kept);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (error) {
      // The fragment of a link to a moment is never sent; the rest of the address finds the page.
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw error;
    }
  })());
});
