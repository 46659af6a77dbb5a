// The offline cache: every file of the page, stored on the first visit and served from then
// on. The packaging step fills in the version (a hash of the files) and the file list, so a new
// build replaces the old cache whole.
'use strict';

const CACHE = 'horror-trivia-@VERSION@';
const FILES = [@FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      return cache.addAll(FILES);
    }).then(function () {
      return self.skipWaiting();
    }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(names.filter(function (name) {
        return name.startsWith('horror-trivia-') && name !== CACHE;
      }).map(function (name) {
        return caches.delete(name);
      }));
    }).then(function () {
      return self.clients.claim();
    }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      return cache.match(event.request, {ignoreSearch: true}).then(function (hit) {
        return hit || fetch(event.request);
      });
    }));
});
