#!/usr/bin/python3
"""Remakes the segment and character-set codes: each text written by several
independent encoders in each mode (numeric, alphanumeric, byte, Kanji), with
and without an ECI naming its set. Needs qrencode, zint, python3-segno,
python3-qrcode, python3-qrcodegen (Debian) and node with the npm package
"qrcode" (NODE_PATH pointing at it), and zbarimg (zbar-tools) for the
reading zbar gives each. Writes the pictures and segments.tsv beside this
script: file, tool, mode, text, zbar's reading."""
import json, os, subprocess, sys, tempfile

import qrcode
import qrcodegen
import segno

here = os.path.dirname(os.path.abspath(__file__))
os.chdir(here)
for name in os.listdir('.'):
    if name.endswith('.png'):
        os.remove(name)

rows = []
npm_jobs = []

NUM = '20261218'
ALNUM = 'QM-CHILD-5001'
ASCII = 'https://quillmere.example/c/5002?k=7f3a'
UTF8 = '晨检卡 李小雨'
GBK = '晨检卡 张子墨 一年级(1)班'
GBK_SHORT = '李小雨'
KANJI = ['青木学園入口', '李小雨', '北京大学入口']
ECIS = [  # ECI number, Python codec, text
    (26, 'utf-8', '晨检卡 李小雨'),
    (32, 'gb18030', '晨检卡 张子墨'),
    (28, 'big5', '蓋聶 一年級'),
    (20, 'shift_jis', '青木学園入口'),
    (3, 'latin-1', 'Zoë Müller'),
    (7, 'iso8859-5', 'Привет'),
    (25, 'utf-16-be', '李小雨'),
]


def add(file, tool, mode, text):
    rows.append((file, tool, mode, text))


def qrencode(file, data, *options):
    subprocess.run(['qrencode', '-s', '4', '-m', '4', '-l', 'M', *options, '-o', file], input=data, check=True)


def zint(file, data, *options):
    subprocess.run(['zint', '-b', 'QRCODE', '--quietzones', '--scale=2', '--secure=2', *options, '-o', file, '-d',
                    data], check=True)


def zint_bytes(file, data):
    # zint takes raw bytes from a file when told they are binary.
    with tempfile.NamedTemporaryFile(delete=False) as f:
        f.write(data)
    subprocess.run(['zint', '-b', 'QRCODE', '--quietzones', '--scale=2', '--secure=2', '--binary', '-o', file, '-i',
                    f.name], check=True)
    os.unlink(f.name)


def python_qrcode(file, data):
    code = qrcode.QRCode(error_correction=qrcode.constants.ERROR_CORRECT_M, box_size=4, border=4)
    code.add_data(data)
    code.make(fit=True)
    code.make_image().save(file)


def qrcodegen_png(file, segments):
    code = qrcodegen.QrCode.encode_segments(segments, qrcodegen.QrCode.Ecc.MEDIUM)
    size = code.get_size()
    scale, border = 4, 4
    side = (size + 2 * border) * scale
    # A plain greyscale PNG, written by hand so no imaging library is needed.
    import struct, zlib
    raw = bytearray()
    for y in range(side):
        raw.append(0)
        for x in range(side):
            mx, my = x // scale - border, y // scale - border
            dark = 0 <= mx < size and 0 <= my < size and code.get_module(mx, my)
            raw.append(0 if dark else 255)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(file, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 0, 0, 0, 0))
                  + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def segno_png(file, text, **options):
    segno.make(text, error='m', micro=False, **options).save(file, scale=4, border=4)


# Numeric, alphanumeric and plain byte codes from every tool.
for mode, text in (('numeric', NUM), ('alphanumeric', ALNUM), ('byte-ascii', ASCII)):
    tag = mode.split('-')[0]
    qrencode(f'qrencode-{tag}.png', text.encode())
    add(f'qrencode-{tag}.png', 'qrencode', mode, text)
    segno_png(f'segno-{tag}.png', text, mode=None if mode == 'byte-ascii' else mode)
    add(f'segno-{tag}.png', 'segno', mode, text)
    python_qrcode(f'pyqrcode-{tag}.png', text)
    add(f'pyqrcode-{tag}.png', 'python-qrcode', mode, text)
    zint(f'zint-{tag}.png', text)
    add(f'zint-{tag}.png', 'zint', mode, text)
    npm_jobs.append({'file': f'npm-{tag}.png', 'segments': [{'data': text, 'mode': mode.split('-')[0]}]})
    add(f'npm-{tag}.png', 'npm qrcode', mode, text)
    maker = {'numeric': qrcodegen.QrSegment.make_numeric, 'alphanumeric': qrcodegen.QrSegment.make_alphanumeric,
             'byte-ascii': lambda t: qrcodegen.QrSegment.make_bytes(t.encode())}[mode]
    qrcodegen_png(f'qrcodegen-{tag}.png', [maker(text)])
    add(f'qrcodegen-{tag}.png', 'qrcodegen', mode, text)

# Undeclared bytes: UTF-8, GBK (GB18030) and Shift JIS, in byte mode.
for tag, text, codec in (('utf8', UTF8, 'utf-8'), ('gbk', GBK, 'gb18030'), ('gbk-short', GBK_SHORT, 'gb18030'),
                         ('sjis', KANJI[0], 'shift_jis')):
    data = text.encode(codec)
    mode = f'byte-{tag}'
    qrencode(f'qrencode-{tag}.png', data, '-8')
    add(f'qrencode-{tag}.png', 'qrencode', mode, text)
    segno_png(f'segno-{tag}.png', text, mode='byte', encoding=codec, eci=False)
    add(f'segno-{tag}.png', 'segno', mode, text)
    python_qrcode(f'pyqrcode-{tag}.png', data)
    add(f'pyqrcode-{tag}.png', 'python-qrcode', mode, text)
    zint_bytes(f'zint-{tag}.png', data)
    add(f'zint-{tag}.png', 'zint', mode, text)
    npm_jobs.append({'file': f'npm-{tag}.png', 'segments': [{'data': list(data), 'mode': 'byte'}]})
    add(f'npm-{tag}.png', 'npm qrcode', mode, text)
    qrcodegen_png(f'qrcodegen-{tag}.png', [qrcodegen.QrSegment.make_bytes(data)])
    add(f'qrcodegen-{tag}.png', 'qrcodegen', mode, text)

# Latin-1 bytes with no ECI, what a QR code's bytes are by default (segno and
# zint write Latin-1 texts so; qrencode -8 takes the bytes as given).
for i, text in enumerate(('Müller Straße 12, Köln', 'Ärger über Öl', 'año niño España'), 1):
    segno_png(f'segno-latin1-{i}.png', text)
    add(f'segno-latin1-{i}.png', 'segno', 'byte-latin1', text)
zint('zint-latin1.png', 'Müller Straße')
add('zint-latin1.png', 'zint', 'byte-latin1', 'Müller Straße')
qrencode('qrencode-latin1.png', 'Grüße aus Köln'.encode('latin-1'), '-8')
add('qrencode-latin1.png', 'qrencode', 'byte-latin1', 'Grüße aus Köln')

# Kanji mode: Chinese and Japanese texts whose characters all exist in Shift JIS.
for i, text in enumerate(KANJI, 1):
    qrencode(f'qrencode-kanji-{i}.png', text.encode('shift_jis'), '-k')
    add(f'qrencode-kanji-{i}.png', 'qrencode', 'kanji', text)
    segno_png(f'segno-kanji-{i}.png', text, mode='kanji')
    add(f'segno-kanji-{i}.png', 'segno', 'kanji', text)
    zint(f'zint-kanji-{i}.png', text)  # zint writes such texts in Kanji mode by itself
    add(f'zint-kanji-{i}.png', 'zint', 'kanji', text)
    npm_jobs.append({'file': f'npm-kanji-{i}.png', 'segments': [{'data': text, 'mode': 'kanji'}]})
    add(f'npm-kanji-{i}.png', 'npm qrcode', 'kanji', text)

# Mixed segments: alphanumeric, Kanji, then undeclared GBK or UTF-8 bytes.
npm_jobs.append({'file': 'npm-mixed-gbk.png', 'segments': [
    {'data': 'QM5001 ', 'mode': 'alphanumeric'}, {'data': '青木', 'mode': 'kanji'},
    {'data': list(' 张子墨'.encode('gb18030')), 'mode': 'byte'}]})
add('npm-mixed-gbk.png', 'npm qrcode', 'mixed-gbk', 'QM5001 青木 张子墨')
npm_jobs.append({'file': 'npm-mixed-utf8.png', 'segments': [
    {'data': 'QM5001 ', 'mode': 'alphanumeric'}, {'data': '青木', 'mode': 'kanji'},
    {'data': list(' 张子墨'.encode('utf-8')), 'mode': 'byte'}]})
add('npm-mixed-utf8.png', 'npm qrcode', 'mixed-utf8', 'QM5001 青木 张子墨')
qrcodegen_png('qrcodegen-mixed-gbk.png', [qrcodegen.QrSegment.make_alphanumeric('QM5001 '),
                                          qrcodegen.QrSegment.make_bytes(' 张子墨'.encode('gb18030'))])
add('qrcodegen-mixed-gbk.png', 'qrcodegen', 'mixed-gbk', 'QM5001  张子墨')
zint('zint-mixed.png', 'QM5001 青木学園 20261218')
add('zint-mixed.png', 'zint', 'mixed', 'QM5001 青木学園 20261218')

# An ECI naming the set, from the tools that write one.
for eci, codec, text in ECIS:
    tag = f'eci{eci}'
    segno_png(f'segno-{tag}.png', text, mode='byte', encoding=codec, eci=True)
    add(f'segno-{tag}.png', 'segno', f'eci-{eci}', text)
    zint(f'zint-{tag}.png', text, f'--eci={eci}')
    add(f'zint-{tag}.png', 'zint', f'eci-{eci}', text)
    qrcodegen_png(f'qrcodegen-{tag}.png', [qrcodegen.QrSegment.make_eci(eci),
                                           qrcodegen.QrSegment.make_bytes(text.encode(codec))])
    add(f'qrcodegen-{tag}.png', 'qrcodegen', f'eci-{eci}', text)

subprocess.run(['node', os.path.join(here, 'npm-codes.js')], input='\n'.join(map(json.dumps, npm_jobs)).encode(),
               check=True)
def zbar(file):
    read = subprocess.run(['zbarimg', '-q', '--raw', file], capture_output=True)
    text = read.stdout.decode('utf-8', 'replace').rstrip('\n')
    return text if read.returncode == 0 and text else '(nothing)'


with open('segments.tsv', 'w') as out:
    out.write('# file\ttool\tmode\ttext\tzbar\n')
    for row in rows:
        out.write('\t'.join(row + (zbar(row[0]),)) + '\n')
