// The offline cache: every file of the page, kept from the visit that brought it and served
// from then on. The page registers this only once it holds the whole game, so filling the
// cache revalidates each file against the browser's own HTTP cache (a 304 each, the bytes
// already here) instead of downloading the game a second time. The packaging step fills in
// the version (a hash of the files) and the file list, so a new build replaces the old cache
// whole.
'use strict';

const CACHE = 'horror-trivia-@VERSION@';
const FILES = [@FILES@];

// 'no-cache': the HTTP cache's copy when the server says it is current, else the new one; a
// stale copy of an older build never lands in the new cache.
function revalidated(file) {
  return new Request(file, {cache: 'no-cache'});
}

self.addEventListener('install', function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      return cache.addAll(FILES.map(revalidated));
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

// A file not in the cache yet (one fetched while the worker was installing) is stored as it
// passes, so it is never fetched twice.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      return cache.match(request, {ignoreSearch: true}).then(function (hit) {
        if (hit) {
          return hit;
        }
        return fetch(request).then(function (response) {
          if (response.ok && response.type === 'basic') {
            cache.put(request, response.clone());
          }
          return response;
        });
      });
    }));
});
