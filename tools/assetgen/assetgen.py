#!/usr/bin/env python3
"""Generates the whole asset pack into OUT_DIR: pictures drawn with cairo,
sounds synthesised and encoded, layouts and property lists expanded from the
sources under assets/, and manifest.txt. The output depends only on the
sources: no timestamps, fixed seeds, sorted iteration. Files no longer made
are removed, so the pack never keeps stale content.

usage: assetgen.py OUT_DIR [--stamp FILE] [--jobs N]"""

import argparse
import multiprocessing
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__

import layouts  # noqa: E402
import manifest  # noqa: E402
import mascot  # noqa: E402
import pictures  # noqa: E402
import plists  # noqa: E402
import sounds  # noqa: E402


def _picture(path):
    return path, pictures.render(path)


def _sound(path):
    return path, sounds.render(path)


def write(out_dir, rel, data, written):
    full = os.path.join(out_dir, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    # leave unchanged files alone so their times stay put for anything that depends on them
    if os.path.exists(full):
        with open(full, 'rb') as f:
            if f.read() == data:
                written.add(rel)
                return
    tmp = full + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, full)
    written.add(rel)


def generate(out_dir, jobs):
    written = set()
    texts = {}
    for path, src in layouts.sources().items():
        texts[path] = layouts.dump(layouts.document(src))
    for path, root in plists.sources().items():
        texts[path] = plists.dump(root)
    texts.update(mascot.texts())
    texts['manifest.txt'] = manifest.text()
    for path in sorted(texts):
        write(out_dir, path, texts[path], written)
    work = [(_sound, p) for p in sounds.all_paths()] + [(_picture, p) for p in sorted(pictures.JOBS)]
    with multiprocessing.Pool(jobs) as pool:
        results = [pool.apply_async(fn, (p,)) for fn, p in work]
        for r in results:
            path, data = r.get()
            write(out_dir, path, data, written)
    # drop files from earlier runs that are no longer part of the pack
    for root, _, names in os.walk(out_dir):
        for n in names:
            rel = os.path.relpath(os.path.join(root, n), out_dir).replace(os.sep, '/')
            if rel not in written:
                os.remove(os.path.join(root, n))
    return written


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('out_dir')
    ap.add_argument('--stamp')
    ap.add_argument('--jobs', type=int, default=max(1, os.cpu_count() or 1))
    args = ap.parse_args(argv[1:])
    t0 = time.time()
    os.makedirs(args.out_dir, exist_ok=True)
    missing = [p for p in manifest.paths()
               if p not in pictures.JOBS and p not in sounds.all_paths()
               and p not in plists.sources() and p not in layouts.sources() and p not in mascot.texts()
               and p != 'manifest.txt']
    if missing:
        for p in missing:
            print('assetgen: the manifest names %s but nothing makes it' % p, file=sys.stderr)
        return 1
    written = generate(args.out_dir, args.jobs)
    if args.stamp:
        with open(args.stamp, 'w') as f:
            f.write('%d files\n' % len(written))
    print('assetgen: %d files in %.1f s -> %s' % (len(written), time.time() - t0, args.out_dir))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
