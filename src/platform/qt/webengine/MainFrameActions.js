// Put into the main frame's document before any of its own scripts: an
// action address the top page is moved to goes on only when the main
// document itself moves it. A frame of the same origin can move the top
// page by script, by its link or form, or through the top page's Location,
// and the engine names only the origin that asked; the page's navigation
// event is dispatched while the asking script still runs, so the scripts
// on the stack tell whose it is: each must be the main document's own (its
// address or a script it loaded). With no script on the stack the person
// asked, by a link or form where the focus is: refused when the focus is
// inside a frame. The page view fills in the list of action schemes.
(function () {
  if (window !== window.top || !window.navigation) return;
  var schemes = %1;
  var ErrorType = Error, capture = Error.captureStackTrace, own = [location.href.split('#')[0]];
  function scriptOf(site) {
    var name = site.getScriptNameOrSourceURL() || '';
    if (!name && site.isEval()) name = String(site.getEvalOrigin() || '');
    return name;
  }
  function mine(name) {
    name = name.split('#')[0];
    if (own.indexOf(name) >= 0) return true;
    var scripts = document.scripts;
    for (var i = 0; i < scripts.length; ++i)
      if (scripts[i].src && scripts[i].src.split('#')[0] === name) return true;
    for (var j = 0; j < own.length; ++j)
      if (name.indexOf('(' + own[j] + ':') >= 0 || name.indexOf(' ' + own[j] + ':') >= 0) return true;
    return false;
  }
  function askedHere() {
    var holder = {}, kept = ErrorType.prepareStackTrace, limit = ErrorType.stackTraceLimit, sites;
    ErrorType.prepareStackTrace = function (e, frames) { return frames; };
    ErrorType.stackTraceLimit = Infinity;
    try {
      capture(holder, onNavigate);
      sites = holder.stack;
    } finally {
      ErrorType.prepareStackTrace = kept;
      ErrorType.stackTraceLimit = limit;
    }
    if (!sites || typeof sites.length !== 'number') return false;
    var named = 0;
    for (var i = 0; i < sites.length; ++i) {
      var name = scriptOf(sites[i]);
      if (!name) return false;
      if (!mine(name)) return false;
      ++named;
    }
    if (named > 0) return true;
    var focus = document.activeElement;
    return !(focus && /^(IFRAME|FRAME|OBJECT|EMBED)$/.test(focus.tagName));
  }
  function onNavigate(event) {
    var url = String(event.destination.url), at = url.indexOf(':');
    if (at < 0 || schemes.indexOf(url.slice(0, at).toLowerCase()) < 0) return;
    if (document.URL.split('#')[0] !== own[own.length - 1]) own.push(document.URL.split('#')[0]);
    if (!askedHere() && event.cancelable) event.preventDefault();
  }
  window.navigation.addEventListener('navigate', onNavigate);
})();
