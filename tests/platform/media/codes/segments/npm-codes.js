// Codes from the npm "qrcode" package, one per line of JSON on standard input:
// {"file": ..., "segments": [{"data": text or [bytes], "mode": ...}]}.
const QRCode = require('qrcode');
const toSJIS = require('qrcode/helper/to-sjis');
const lines = require('fs').readFileSync(0, 'utf8').split('\n').filter(Boolean);
(async () => {
  for (const line of lines) {
    const job = JSON.parse(line);
    const segments = job.segments.map((s) => ({
      mode: s.mode,
      data: Array.isArray(s.data) ? Uint8ClampedArray.from(s.data) : s.data,
    }));
    await QRCode.toFile(job.file, segments, { toSJISFunc: toSJIS, scale: 4, margin: 4, errorCorrectionLevel: 'M' });
  }
})();
