// What the browser build of SDL2 calls in the page besides its own library:
// Emscripten's helpers for resuming the audio context at a gesture and for
// calling the audio callback, pulled in through one function of ours.
mergeInto(LibraryManager.library, {
  quorin_page_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  quorin_page_helpers: function() {},
});
