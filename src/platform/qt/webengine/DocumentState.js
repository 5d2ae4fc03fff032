// The engine's PDF viewer shows only its empty backdrop for a file it
// cannot read, and tells the page nothing. So the document's script reads
// the file once more, from the engine's cache whenever the load left it
// there however old (so the file crosses the network once), else with the
// page's own cookies from its server, and judges it as a reader does: the "%PDF-" header in
// its first 1,024 bytes and the "%%EOF" marker in its last 1,024. Only those
// are kept of what it reads, and it stops past the cap the page view fills
// in: a file that large is left to the viewer. The answer is "success", "failed", or "" while the
// reading goes on.
(function () {
  var seen = window.__quillmereDocument;
  if (seen) return seen.state;
  seen = window.__quillmereDocument = { state: '' };
  var cap = %1, read = 0, head = '', tail = '', decoder = new TextDecoder('latin1');
  function judge(state) { if (!seen.state) seen.state = state; }
  fetch(location.href.split('#')[0], { credentials: 'same-origin', cache: 'force-cache' }).then(function (response) {
    if (!response.ok || !response.body) return judge('failed');
    var reader = response.body.getReader();
    function next() {
      return reader.read().then(function (part) {
        if (part.done)
          return judge(head.indexOf('%PDF-') >= 0 && tail.indexOf('%%EOF') >= 0 ? 'success' : 'failed');
        var bytes = part.value;
        if (head.length < 1024) head += decoder.decode(bytes.subarray(0, 1024 - head.length));
        tail = (tail + decoder.decode(bytes.subarray(Math.max(0, bytes.length - 1024)))).slice(-1024);
        read += bytes.length;
        if (read > cap) {
          reader.cancel();
          return judge('success');
        }
        return next();
      });
    }
    return next();
  }).catch(function () { judge('failed'); });
  return seen.state;
})()
