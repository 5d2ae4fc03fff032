// Put into the main frame's document before any of its own scripts: an
// action address the top page is moved to goes on only when the main
// document itself moves it. A frame of the same origin can move the top
// page by script, by its link or form, or through the top page's Location,
// and the engine names only the origin that asked; the page's navigation
// event is dispatched while the asking script still runs, so the scripts
// on the stack tell whose it is: each must be the main document's own (its
// address or a script it loaded). With no script on the stack only a
// person's own link or form counts (the engine marks it user-initiated; a
// refresh, a timer or a script's click is not), and not where the focus is
// inside a frame. The stack is read through a formatter of this script's
// own: the page's scripts may set theirs, but cannot take this one's place
// while the stack is read, and a stack depth the page has pinned refuses.
// The page view fills in the list of action schemes.
(function () {
  if (window !== window.top || !window.navigation) return;
  var schemes = %1;
  // Kept before any script of the page runs: the page's scripts share this
  // page's prototypes and could replace what the judging calls.
  var apply = Reflect.apply, isArray = Array.isArray, toText = String, describe = Object.getOwnPropertyDescriptor;
  var ErrorType = Error, capture = Error.captureStackTrace;
  var reading = false, pageFormat = ErrorType.prepareStackTrace;
  var helpers = null;
  try {
    Object.defineProperty(ErrorType, 'prepareStackTrace', {
      configurable: false,
      enumerable: false,
      get: function () { return reading ? function (e, sites) { return sites; } : pageFormat; },
      set: function (format) { pageFormat = format; }
    });
    // A stack frame's methods as the engine made them.
    // (The engine formats a captured stack when it is first read.)
    var probe = {}, site;
    reading = true;
    try {
      capture(probe);
      site = probe.stack[0];
    } finally {
      reading = false;
    }
    var getter = function (type, name) { return describe(type.prototype, name).get; };
    helpers = {
      nameOf: site.getScriptNameOrSourceURL, isEval: site.isEval, originOf: site.getEvalOrigin,
      split: String.prototype.split, find: String.prototype.indexOf,
      slice: String.prototype.slice, lower: String.prototype.toLowerCase,
      scriptsOf: getter(Document, 'scripts'), countOf: getter(HTMLCollection, 'length'),
      srcOf: getter(HTMLScriptElement, 'src'), focusOf: getter(Document, 'activeElement'),
      tagOf: getter(Element, 'tagName'), urlOf: getter(Document, 'URL'),
      destinationOf: getter(NavigateEvent, 'destination'), addressOf: getter(NavigationDestination, 'url'),
      byPerson: getter(NavigateEvent, 'userInitiated'), cancelableOf: getter(Event, 'cancelable'),
      refuse: Event.prototype.preventDefault
    };
  } catch (e) {
    helpers = null;
  }
  function bare(address) { return apply(helpers.split, toText(address), ['#'])[0]; }
  function has(text, part) { return apply(helpers.find, text, [part]) >= 0; }
  var own = [];
  function scriptOf(site) {
    var name = apply(helpers.nameOf, site, []) || '';
    if (!name && apply(helpers.isEval, site, [])) name = toText(apply(helpers.originOf, site, []) || '');
    return name;
  }
  function mine(name) {
    name = bare(name);
    for (var k = 0; k < own.length; ++k)
      if (own[k] === name) return true;
    var scripts = apply(helpers.scriptsOf, document, []), count = apply(helpers.countOf, scripts, []);
    for (var i = 0; i < count; ++i) {
      var src = apply(helpers.srcOf, scripts[i], []);
      if (src && bare(src) === name) return true;
    }
    for (var j = 0; j < own.length; ++j)
      if (has(name, '(' + own[j] + ':') || has(name, ' ' + own[j] + ':')) return true;
    return false;
  }
  function askedHere(event) {
    var holder = {}, limit = ErrorType.stackTraceLimit, sites;
    ErrorType.stackTraceLimit = Infinity;
    if (ErrorType.stackTraceLimit !== Infinity) return false;
    reading = true;
    try {
      capture(holder, onNavigate);
      sites = holder.stack;
    } finally {
      reading = false;
      ErrorType.stackTraceLimit = limit;
    }
    if (!isArray(sites)) return false;
    var named = 0;
    for (var i = 0; i < sites.length; ++i) {
      var name = scriptOf(sites[i]);
      if (!name) return false;
      if (!mine(name)) return false;
      ++named;
    }
    if (named > 0) return true;
    if (!apply(helpers.byPerson, event, [])) return false;
    var focus = apply(helpers.focusOf, document, []);
    if (!focus) return true;
    var tag = apply(helpers.tagOf, focus, []);
    return tag !== 'IFRAME' && tag !== 'FRAME' && tag !== 'OBJECT' && tag !== 'EMBED';
  }
  function isAction(event) {
    var url = toText(apply(helpers.addressOf, apply(helpers.destinationOf, event, []), []));
    var at = apply(helpers.find, url, [':']);
    if (at < 0) return false;
    var scheme = apply(helpers.lower, apply(helpers.slice, url, [0, at]), []);
    for (var i = 0; i < schemes.length; ++i)
      if (schemes[i] === scheme) return true;
    return false;
  }
  function onNavigate(event) {
    if (!helpers) {
      // Without its helpers the guard cannot judge: no action address runs.
      var plain = String(event.destination.url).toLowerCase();
      for (var s = 0; s < schemes.length; ++s)
        if (plain.indexOf(schemes[s] + ':') === 0 && event.cancelable) event.preventDefault();
      return;
    }
    // An address that cannot be read, or a judging the page made throw, is
    // judged as an action the page did not ask for.
    var asked = false;
    try {
      if (!isAction(event)) return;
      var here = bare(apply(helpers.urlOf, document, []));
      if (here !== own[own.length - 1]) own[own.length] = here;
      asked = askedHere(event);
    } catch (e) {
      asked = false;
    }
    if (!asked && apply(helpers.cancelableOf, event, [])) apply(helpers.refuse, event, []);
  }
  if (helpers) own[0] = bare(location.href);
  window.navigation.addEventListener('navigate', onNavigate);
})();
