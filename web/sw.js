// Offline play: every file of the game is fetched from the network when it can be (so a new
// build is picked up at once) and kept; without a network the kept copy is served.
'use strict';

const cacheName = 'hoophop';
const files = ['./', 'index.html', 'page.js', 'hoophop.js', 'hoophop.wasm', 'hoophop.data',
  'manifest.webmanifest', 'hoophop-256.png', 'hoophop-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(
    fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        // The query is the game's flags, not another file.
        caches.open(cacheName).then((cache) => cache.put(request.url.split('?')[0], copy));
      }
      return response;
    }).catch(() => caches.match(request.url.split('?')[0]).then((kept) => kept || Response.error())),
  );
});
