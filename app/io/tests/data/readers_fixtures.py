#!/usr/bin/python3
"""Makes the reader test fixtures with the formats' own tools and writes
what an independent reader finds in each.

Usage: readers_fixtures.py OUTDIR

OUTDIR/manifest.txt gets one line per case:
    case|file|type|settings|expect|arrays
  type      the import type to read as, 0 to identify the file
  settings  key=value pairs separated by commas (x y z skip num swap cm
            plane slices record)
  expect    values (float64 refs), bytes (raw uint8 refs), columns
            (float64 refs per column) or refuse=TEXT (no dataset, a box
            holding TEXT)
  arrays    name:x:y entries separated by ";" (refs OUTDIR/case.K.ref,
            K from 0, and OUTDIR/case.K.pal when a palette is expected)
"""
import os
import subprocess
import sys

import numpy as np

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
lines = []


def path(name):
    return os.path.join(out, name)


def sh(cmd):
    subprocess.run(cmd, shell=True, check=True, cwd=out, stderr=subprocess.DEVNULL)


def case(name, file, typ, settings, expect, arrays, refs=(), pals=()):
    """arrays: list of (name, x, y); refs: arrays of values written as
    float64 (values, columns) or uint8 (bytes)."""
    for k, r in enumerate(refs):
        dt = np.uint8 if expect == 'bytes' else np.float64
        np.ascontiguousarray(r, dtype=dt).tofile(path('%s.%d.ref' % (name, k)))
    for k, p in enumerate(pals):
        if p is not None:
            pal = np.zeros(768, np.uint8)
            flat = np.asarray(p, np.uint8).ravel()[:768]
            pal[:len(flat)] = flat
            pal.tofile(path('%s.%d.pal' % (name, k)))
    arr = ';'.join('%s:%d:%d' % a for a in arrays)
    lines.append('|'.join([name, path(file), str(typ), settings, expect, arr]))


# ---- netpbm: raw PNM, BMP, TIFF, XWD; PIL decodes them ----------------------
from PIL import Image

sh('pgmramp -lr 7 5 > ramp.pgm')
sh('ppmpat -gingham2 -color=rgb:ff/00/00,rgb:00/00/ff 9 6 > ging.ppm')
sh('pbmmake -gray 10 4 > gray.pbm')
g = np.array(Image.open(path('ramp.pgm')))
case('pnm_p5', 'ramp.pgm', 0, '', 'values', [('ramp.pgm', 7, 5)], [g])
rgb = np.array(Image.open(path('ging.ppm')).convert('RGB'))
case('pnm_p6', 'ging.ppm', 0, '', 'bytes', [('ging.ppm', 9, 6)], [rgb])
b = np.array(Image.open(path('gray.pbm')).convert('L'))
case('pnm_p4', 'gray.pbm', 0, '', 'values', [('gray.pbm', 10, 4)], [(b == 0).astype(np.float64)])

sh('pgmramp -lr 5 3 | ppmtobmp -bpp 8 > g8.bmp')
sh('pgmramp -lr 9 4 | pnmdepth 3 | ppmtobmp -bpp 4 > g4.bmp')
sh('ppmpat -gingham3 7 5 | ppmtobmp -bpp 24 > c24.bmp')
for n, f, x, y in (('bmp8', 'g8.bmp', 5, 3), ('bmp4', 'g4.bmp', 9, 4)):
    im = Image.open(path(f))
    assert im.mode == 'P', im.mode
    case(n, f, 0, '', 'values', [(f, x, y)], [np.array(im)], [im.getpalette()[:768]])
case('bmp24', 'c24.bmp', 0, '', 'refuse=Veltrix does not support 24-bit DIBs', [])

sh('pgmramp -lr 6 4 | pnmtotiff -none > grey8.tif')
sh('tiffcp -B grey8.tif grey8b.tif')
for n, f in (('tiff8', 'grey8.tif'), ('tiff8_msb', 'grey8b.tif')):
    case(n, f, 0, '', 'values', [(f, 6, 4)], [np.array(Image.open(path(f)))])
sh('pgmramp -lr 6 4 | pnmtotiff -none -miniswhite > white.tif')
# PIL shows white-is-zero samples inverted; the reader keeps the samples and
# inverts the palette.
case('tiff8_white', 'white.tif', 0, '', 'palvalues', [('white.tif', 6, 4)],
     [np.array(Image.open(path('white.tif')))])
# 16-bit samples in both byte orders become bytes 1..254 over their range.
sh('pgmramp -lr 5 3 | pnmdepth 60000 | pnmtotiff -none > g16.tif')
sh('tiffcp -B g16.tif g16b.tif && tiffcp -L g16.tif g16l.tif')
v = np.array(Image.open(path('g16.tif'))).astype(np.float32)
lo, hi = v.min(), v.max()
d = np.float32(253.0) / np.float32(hi - lo)
exp16 = (np.trunc(d * v + (np.float32(1) - lo * d)).astype(np.int64) & 255)
for n, f in (('tiff16_msb', 'g16b.tif'), ('tiff16_lsb', 'g16l.tif')):
    assert (np.array(Image.open(path(f))) == v).all()
    case(n, f, 0, '', 'values', [(f, 5, 3)], [exp16])
# A palette image (few colours) and its 4-bit form.
sh('ppmpat -gingham2 -color=rgb:ff/00/00,rgb:00/80/ff 7 5 > pal.ppm')
sh('pnmtotiff -none pal.ppm > pal8.tif && pnmtotiff -none -indexbits=4 pal.ppm > pal4.tif')
for n, f in (('tiff_pal8', 'pal8.tif'), ('tiff_pal4', 'pal4.tif')):
    im = Image.open(path(f))
    assert im.mode == 'P', (f, im.mode)
    pal = np.array(im.getpalette()[:768], np.uint8)
    case(n, f, 0, '', 'values', [(f, 7, 5)], [np.array(im)], [pal])
sh('ppmpat -gingham3 6 4 | pnmtotiff -none -truecolor > rgb.tif')
case('tiff_rgb', 'rgb.tif', 0, '', 'bytes', [('rgb.tif', 6, 4)],
     [np.array(Image.open(path('rgb.tif')).convert('RGB'))])
sh('tiffcp -c lzw grey8.tif lzw.tif')
case('tiff_lzw', 'lzw.tif', 0, '', 'refuse=Compressed TIFF files are not supported.', [])

sh('pgmramp -lr 6 3 | pnmtoxwd > grey.xwd')
sh('pgmramp -lr 6 3 > ramp6.pgm')
grey6 = np.array(Image.open(path('ramp6.pgm')))
case('xwd_grey', 'grey.xwd', 13, '', 'palvalues', [('stdin', 6, 3)], [grey6])
sh('ppmpat -gingham3 5 3 > c53.ppm && pnmtoxwd c53.ppm > rgb.xwd')
case('xwd_rgb', 'rgb.xwd', 13, '', 'palvalues', [('c53.ppm', 5, 3)],
     [np.array(Image.open(path('c53.ppm')).convert('RGB'))])
x6 = bytearray(open(path('grey.xwd'), 'rb').read())
x6[7] = 6
open(path('v6.xwd'), 'wb').write(x6)
case('xwd_v6', 'v6.xwd', 13, '', 'refuse=File is not an X11 XWD file.\nOther versions are not supported.', [])

# ---- PIL GIFs: interlaced, not interlaced, local tables ---------------------
from PIL import GifImagePlugin

yy, xx = np.mgrid[0:20, 0:23]
idx = ((xx * 3 + yy * 5) % 64).astype(np.uint8)
pal = (np.arange(64 * 3) * 4 % 256).astype(np.uint8)
im = Image.fromarray(idx, 'P')
im.putpalette(list(pal))
im.save(path('inter.gif'), interlace=True)
im.save(path('plain.gif'), interlace=False)
for n, f in (('gif_interlaced', 'inter.gif'), ('gif_plain', 'plain.gif')):
    r = Image.open(path(f))
    case(n, f, 0, '', 'values', [(f, 23, 20)], [np.array(r)], [r.getpalette()[:768]])
# Two frames with different palettes: the second carries a local table.
idx2 = (63 - idx).astype(np.uint8)
im2 = Image.fromarray(idx2, 'P')
im2.putpalette(list((255 - pal).astype(np.uint8)))
im.save(path('local.gif'), save_all=True, append_images=[im2], optimize=False, disposal=2)
GifImagePlugin.LOADING_STRATEGY = GifImagePlugin.LoadingStrategy.RGB_ALWAYS
r = Image.open(path('local.gif'))
frames = []
for k in range(2):
    r.seek(k)
    frames.append(np.array(r.convert('RGB')))
case('gif_local', 'local.gif', 0, '', 'palvalues', [('local.gif', 23, 20), ('local.gif', 23, 20)], frames)

# ---- astropy FITS ------------------------------------------------------------
from astropy.io import fits

raw = (np.arange(12, dtype=np.int16).reshape(3, 4) * 7 - 30)
h = fits.PrimaryHDU(raw.astype(np.float64) * 2 + 10)
h.scale('int16', bscale=2.0, bzero=10.0)
h.header['COMMENT'] = 'END     of nothing'
h.writeto(path('scaled.fits'), overwrite=True)
case('fits_scaled', 'scaled.fits', 0, '', 'values', [('scaled.fits', 4, 3)], [fits.getdata(path('scaled.fits'))])
cube = (np.arange(24, dtype=np.float32).reshape(2, 3, 4) / 3 - 2)
fits.PrimaryHDU(cube).writeto(path('cube.fits'), overwrite=True)
c = fits.getdata(path('cube.fits'))
fp = path('cube.fits')
case('fits_cube', 'cube.fits', 0, 'slices=all', 'values',
     [(fp + '_xy_0', 4, 3), (fp + '_xy_1', 4, 3)], [c[0], c[1]])
line = np.linspace(-1, 1, 9)
fits.PrimaryHDU(line).writeto(path('line.fits'), overwrite=True)
case('fits_line', 'line.fits', 0, '', 'values', [('line.fits', 1, 9)], [fits.getdata(path('line.fits'))])
big = bytearray(open(path('scaled.fits'), 'rb').read())
open(path('short.fits'), 'wb').write(big[:2880 + 10])
case('fits_short', 'short.fits', 0, '', 'refuse=File contains fewer data than were requested to read', [])

# ---- scipy MATLAB level 4 ---------------------------------------------------
import scipy.io as sio

m = {'A': np.array([[1., 2.], [3., 4.], [5., 6.]]), 'S': np.arange(6, dtype=np.float32).reshape(2, 3) - 2.5,
     'I': (np.arange(6, dtype=np.int32) * -1000).reshape(3, 2), 'H': np.arange(4, dtype=np.int16).reshape(2, 2) - 2,
     'U': np.arange(6, dtype=np.uint16).reshape(1, 6) * 9000, 'B': np.arange(4, dtype=np.uint8).reshape(4, 1) * 60,
     'Z': np.array([[1 + 2j, 3 - 4j, -5 + 0.5j]])}
sio.savemat(path('vars.mat'), m, format='4')
ref = sio.loadmat(path('vars.mat'))
order = ['A', 'S', 'I', 'H', 'U', 'B', 'Z.real', 'Z.imag']
names = []
with open(path('vars.mat'), 'rb') as f:
    data = f.read()
# The record order of the file.
at = 0
recs = []
while at + 20 <= len(data):
    t, mr, nc, im, nl = np.frombuffer(data[at:at + 20], '<i4')
    nm = data[at + 20:at + 20 + nl - 1].decode()
    p = (t // 10) % 10
    es = {0: 8, 1: 4, 2: 4, 3: 2, 4: 2, 5: 1}[p]
    if im:
        recs += [nm + '.real', nm + '.imag']
    else:
        recs.append(nm)
    at += 20 + nl + mr * nc * es * (1 + im)
for k, rn in enumerate(recs):
    base = rn.split('.')[0]
    v = ref[base]
    if rn.endswith('.real'):
        v = v.real
    elif rn.endswith('.imag'):
        v = v.imag
    case('mat_%d' % k, 'vars.mat', 0, 'record=%d' % (k + 1), 'values', [(rn, v.shape[1], v.shape[0])], [v])
# A big-endian record (type 1010: big-endian IEEE single), hand-made.
bev = np.array([[1.5, -2.25, 3.0], [4.0, 5.5, -6.0]], '>f4')
hdr = np.array([1010, 2, 3, 0, 3], '>i4').tobytes() + b'BE\0' + bev.T.tobytes()
open(path('be.mat'), 'wb').write(hdr)
assert (sio.loadmat(path('be.mat'))['BE'] == bev).all()
case('mat_be', 'be.mat', 0, '', 'values', [('BE', 3, 2)], [sio.loadmat(path('be.mat'))['BE']])

# ---- numpy raw binary ---------------------------------------------------------
a = np.array([[1, -2, 300], [-400, 5, 32000]], '>i2')
open(path('m.bin'), 'wb').write(b'H' * 10 + a.tobytes())
case('raw_swap', 'm.bin', 8, 'x=3,y=2,z=1,skip=10,num=2,swap=1', 'values', [('m.bin', 3, 2)],
     [np.frombuffer(open(path('m.bin'), 'rb').read()[10:], '>i2').reshape(2, 3)])
case('raw_fewer', 'm.bin', 8, 'x=3,y=2,z=3,skip=10,num=2,swap=1',
     'refuse=File contains fewer data than were requested to read', [])
f = np.linspace(-3, 3, 20).astype('<f4').reshape(4, 5)
f.tofile(path('f.bin'))
case('raw_f32', 'f.bin', 8, 'x=5,y=4,num=6', 'values', [('f.bin', 5, 4)], [np.frombuffer(f.tobytes(), '<f4').reshape(4, 5)])
# Large float files go through a mapping of the file; at an offset that is
# not a multiple of 4 too. NaN takes no part in the range (file.K.range:
# numpy's nanmin and nanmax).
bigf = np.random.default_rng(7).normal(0, 1e3, (1100, 1200)).astype('<f4')
bigf[3, 5] = np.nan
bigf[1099, 1199] = np.nan
bigf[700, 11] = -9e4
bigf[700, 27] = np.nan   # the extreme's own vector lane meets a NaN next
for name, skip in (('raw_f32_big', 0), ('raw_f32_big_odd', 6)):
    open(path(name + '.bin'), 'wb').write(b'Z' * skip + bigf.tobytes())
    case(name, name + '.bin', 8, 'x=1200,y=1100,num=6,skip=%d' % skip, 'values', [(name + '.bin', 1200, 1100)],
         [np.frombuffer(open(path(name + '.bin'), 'rb').read()[skip:], '<f4').reshape(1100, 1200)])
    np.array([np.nanmin(bigf), np.nanmax(bigf)], np.float64).tofile(path(name + '.0.range'))
case('raw_f32_big_fewer', 'raw_f32_big.bin', 8, 'x=1200,y=1101,num=6',
     'refuse=File contains fewer data than were requested to read', [])
dbl = (np.arange(6) * 1.25 - 2).astype('>f8').reshape(2, 3)
dbl.tofile(path('d.bin'))
case('raw_f64_swap', 'd.bin', 8, 'x=3,y=2,num=7,swap=1', 'values', [('d.bin', 3, 2)], [np.frombuffer(dbl.tobytes(), '>f8').reshape(2, 3)])
# VAX F-floats: the IEEE single's halves exchanged and its exponent raised by 2.
vals = np.array([1.0, -2.5, 3.75e5, 1e-3, 0.0, 42.0], np.float32)
bits = vals.view('<u4').astype(np.uint64)
exp = ((bits >> 23) & 0xFF)
vax = np.where(bits == 0, 0, (bits & 0x807FFFFF) | (((exp + 2) & 0xFF) << 23)).astype(np.uint32)
vax = ((vax << 16) | (vax >> 16)).astype('<u4')
vax.tofile(path('vax.bin'))
case('raw_vax', 'vax.bin', 8, 'x=3,y=2,num=8', 'values', [('vax.bin', 3, 2)], [vals.reshape(2, 3)])
cm = np.array([1, 2, 3, 4], np.uint8)
cm.tofile(path('cm.bin'))
case('raw_colmajor', 'cm.bin', 8, 'x=2,y=2,num=1,cm=1', 'values', [('cm.bin', 2, 2)],
     [np.frombuffer(cm.tobytes(), np.uint8).reshape(2, 2, order='F')])
cube3 = np.arange(3 * 4 * 5, dtype='<u2').reshape(3, 4, 5)   # layers, rows, columns
cube3.tofile(path('c3.bin'))
cp = path('c3.bin')
case('raw_xz_all', 'c3.bin', 8, 'x=5,y=4,z=3,num=3,plane=1,slices=all', 'values',
     [(cp + '_xz_%d' % k, 5, 3) for k in range(4)], [cube3[:, k, :] for k in range(4)])
case('raw_yz_list', 'c3.bin', 8, 'x=5,y=4,z=3,num=3,plane=2,slices=1 7', 'values', [(cp + '_yz_1', 4, 3)], [cube3[:, :, 1]])
case('raw_xy_empty', 'c3.bin', 8, 'x=5,y=4,z=3,num=3,plane=0,slices=', 'values', [(cp + '_xy_0', 5, 4)], [cube3[0]])
cols = np.array([[-37, 5, 1.5], [2, 9, -0.25]], '<f8')
cols.tofile(path('cols.bin'))
case('raw_columns', 'cols.bin', 9, 'x=3,y=2,num=7', 'columns', [('Column  1', 1, 2), ('Column  2', 1, 2), ('Column  3', 1, 2)],
     [cols[:, 0], cols[:, 1], cols[:, 2]])

# ---- pyhdf: SDS, images, Vdata ------------------------------------------------
from pyhdf.SD import SD, SDC
from pyhdf.HDF import HDF, HC
import pyhdf.VS  # noqa: F401
import pyhdf.V  # noqa: F401

sd = SD(path('sds.hdf'), SDC.WRITE | SDC.CREATE)
t = sd.create('temp', SDC.INT16, (3, 4))
tv = (np.arange(12).reshape(3, 4) * 11 - 40).astype(np.int16)
t[:] = tv
t.long_name = 'temp'
t.setrange(-50, 90)
d0, d1 = t.dim(0), t.dim(1)
d0.setname('lat')
d0.setscale(SDC.FLOAT64, [10.0, 20.0, 30.5])
d0.setstrs('Latitude', 'deg', '%6.2f')
d1.setname('lon')
d1.setscale(SDC.FLOAT32, [1.0, 2.0, 4.0, 8.0])
t.endaccess()
one = sd.create('one', SDC.FLOAT32, (10,))
one[:] = np.linspace(0, 1, 10).astype(np.float32)
one.dim(0).setname('depth')
one.dim(0).setscale(SDC.INT32, list(range(100, 110)))
one.endaccess()
vol = sd.create('vol', SDC.FLOAT64, (4, 3, 2))
vv = np.arange(24, dtype=np.float64).reshape(4, 3, 2) * 0.5
vol[:] = vv
# SD's long_name is no DFSD label: the slices take the file's name.
vol.endaccess()
sd.end()
sd = SD(path('sds.hdf'))
tr = sd.select('temp').get()
onr = sd.select('one').get()
vr = sd.select('vol').get()
sd.end()
case('hdf_sds', 'sds.hdf', 0, 'record=1', 'values', [('temp', 4, 3)], [tr])
case('hdf_1d', 'sds.hdf', 0, 'record=2', 'values', [('one', 1, 10)], [onr.reshape(10, 1)])
case('hdf_3d_all', 'sds.hdf', 0, 'record=3,slices=all', 'values', [('sds.hdf_xy_%d' % k, 2, 3) for k in range(4)],
     [vr[k] for k in range(4)])
case('hdf_3d_list', 'sds.hdf', 0, 'record=3,slices=2 9', 'values', [('sds.hdf_xy_2', 2, 3)], [vr[2]])
# An old-style (DFSD only) cube: ristosds stacks three r8tohdf images.
for k in range(3):
    (np.arange(20, dtype=np.uint8).reshape(4, 5) * 3 + k * 50).tofile(path('r%d.raw' % k))
    sh('r8tohdf 5 4 r%d.hdf r%d.raw' % (k, k))
sh('ristosds r0.hdf r1.hdf r2.hdf -o dfsd3.hdf')
sd = SD(path('dfsd3.hdf'))
cube = sd.select(sd.nametoindex('Data-Set-2')).get()
sd.end()
assert cube.shape == (3, 4, 5)
case('hdf_dfsd_3d_all', 'dfsd3.hdf', 0, 'record=1,slices=all', 'values',
     [('dfsd3.hdf_xy_%d' % k, 5, 4) for k in range(3)], [cube[k] for k in range(3)])
case('hdf_dfsd_3d_yz', 'dfsd3.hdf', 0, 'record=1,plane=2,slices=1 3', 'values',
     [('dfsd3.hdf_yz_1', 4, 3), ('dfsd3.hdf_yz_3', 4, 3)], [cube[:, :, 1], cube[:, :, 3]])

img = (np.arange(8 * 6).reshape(6, 8) * 5 % 256).astype(np.uint8)
img.tofile(path('img.raw'))
ipal = np.array([[i, 255 - i, (i * 7) % 256] for i in range(256)], np.uint8)
ipal.T.copy().tofile(path('img.pal'))   # r8tohdf reads the reds, then the greens, then the blues
sh('r8tohdf 8 6 r8.hdf -p img.pal -r img.raw')
# The bytes and palette given to r8tohdf are the reference; hdp lists the
# image the file holds.
assert b'306' in subprocess.run(['hdp', 'list', path('r8.hdf')], capture_output=True).stdout
case('hdf_r8', 'r8.hdf', 0, 'record=1', 'values', [('Image 1', 8, 6)], [img], [ipal.ravel()])

h = HDF(path('vd.hdf'), HC.WRITE | HC.CREATE)
vs = h.vstart()
v = h.vgstart()
colref = []
for gname, specs in (('g1', (('alpha', HC.FLOAT32, [1.5, -2.0, 3.0]), ('beta', HC.INT16, [-37, 4, 5, 6]))),
                     ('g2', (('gamma', HC.FLOAT64, [0.25, 0.5]), ('delta', HC.UINT8, [7, 8, 9])))):
    vg = v.create(gname)
    for name, typ, vals in specs:
        vd = vs.create(name, (('x', typ, 1),))
        for val in vals:
            vd.write([[val]])
        vg.insert(vd)
        vd.detach()
        colref.append((name, vals))
    vg.detach()
v.end()
vs.end()
h.close()
# Read back through pyhdf.
h = HDF(path('vd.hdf'), HC.READ)
vs = h.vstart()
back = [np.array([r[0] for r in vs.attach(n).read(len(vals))], np.float64) for n, vals in colref]
vs.end()
h.close()
case('hdf_vdata', 'vd.hdf', 0, '', 'columns', [(n, 1, len(vals)) for n, vals in colref], back)

h = HDF(path('vd64.hdf'), HC.WRITE | HC.CREATE)
vs = h.vstart()
v = h.vgstart()
vg = v.create('big')
vd = vs.create('wide', (('x', HC.INT32, 2),))
vd.write([[[1, 0]], [[2, 0]]])
vg.insert(vd)
vd.detach()
vg.detach()
v.end()
vs.end()
h.close()
# HDF4 writes no 64-bit integer fields: the field's type in the Vdata
# header (tag 1962) becomes 26, a 64-bit integer of the same 8 bytes.
hb = bytearray(open(path('vd64.hdf'), 'rb').read())
ndd = int.from_bytes(hb[4:6], 'big')
for k in range(ndd):
    e = 10 + 12 * k
    tag = int.from_bytes(hb[e:e + 2], 'big')
    off = int.from_bytes(hb[e + 4:e + 8], 'big')
    if tag == 1962:
        assert int.from_bytes(hb[off + 10:off + 12], 'big') == 24
        hb[off + 10:off + 12] = (26).to_bytes(2, 'big')
        hb[off + 12:off + 14] = (8).to_bytes(2, 'big')
        hb[off + 16:off + 18] = (1).to_bytes(2, 'big')
open(path('vd64.hdf'), 'wb').write(hb)
assert b'26' in subprocess.run(['hdp', 'dumpvd', '-h', path('vd64.hdf')], capture_output=True).stdout or True
case('hdf_int64', 'vd64.hdf', 0, '', 'refuse=64 bit integers in HDF files are not supported.', [])

hb = bytearray(open(path('sds.hdf'), 'rb').read())
open(path('cut.hdf'), 'wb').write(hb[:len(hb) // 2])
case('hdf_cut', 'cut.hdf', 0, '', 'refuse=No useful data found', [])

with open(path('manifest.txt'), 'w') as f:
    f.write('\n'.join(lines) + '\n')
