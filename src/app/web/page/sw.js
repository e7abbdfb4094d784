// The page's service worker: every file of one build in one cache, so that a later visit starts
// without the network. A new build comes with a new version: its worker fetches the new files,
// takes over, and deletes the caches of every other version.
"use strict";
const VERSION = "@SUDS_VERSION@";
const FILES = @SUDS_FILES@;
const CACHE = "suds-" + VERSION;

self.addEventListener("install", (event) => {
  // The files carry their content's hash in their names: whatever the browser's HTTP cache holds of
  // them is this build's, and the first visit's downloads are not made twice.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("suds-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  if (request.mode === "navigate") {
    // The page from the network while there is one (a new build shows at once), else this build's.
    event.respondWith(fetch(request).catch(() => caches.open(CACHE).then((cache) => cache.match("./"))
      .then((page) => page || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((hit) => hit || fetch(request)));
});
