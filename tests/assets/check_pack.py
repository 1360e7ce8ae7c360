#!/usr/bin/env python3
"""Checks a generated asset pack: every path of manifest.txt exists, every
picture decodes, every property list parses and holds the keys the game reads,
every layout parses and holds the node names the scenes look up, and every
sound is a well-formed WAV or MP3. The check also follows the pack's own
configuration (item counts, icon folders, layout pictures, particle textures)
independently of the manifest. Each problem is reported with the file's name.

usage: check_pack.py PACK_DIR        exit status 0 when the pack is sound
       check_pack.py --self-test PACK_DIR   break a copy of the pack and make
                                            sure each fault is reported"""

import json
import os
import plistlib
import shutil
import struct
import subprocess
import sys
import tempfile

import cairo

SCENE_THEMES = ['live', 'stage', 'wedding', 'princess', 'festival', 'dinnerParty']
SPECIAL_CATEGORIES = ['finger_nail', 'nail_suit', 'bracelet', 'rings', 'handPrint', 'bg', 'hand_skin', 'gradual_color',
                      'glisten_color', 'pure_color', 'flowerPrint', 'diamond', 'diamondPaster', 'polymerClay']

# Node names each layout must hold, with the kind the code asks for them as.
PANEL, SPRITE, LABEL, ANY = 'Panel', 'sprite', 'Label', 'any'
LAYOUT_NODES = {
    'game/json/home.json': {'play': SPRITE, 'logo_2': SPRITE},
    'game/json/award.json': {'close': SPRITE, 'action': SPRITE, 'day_lbl': LABEL},
    'game/json/themes_ui.json': dict(
        [(n, PANEL) for n in ('hand_menu', 'finger_menu', 'hand_ui', 'hand_pop_ui', 'finger_ui', 'finger_pop_ui')] +
        [(n, SPRITE) for n in ('skin_color', 'apply_both', 'right_hand', 'color_bg', 'back', 'apply', 'return', 'pop_lock',
                               'pop_ccw_rotate', 'pop_zoomin', 'pop_zoomout', 'pop_cw_rotate', 'pop_delete',
                               'pop_image_bg', 'pop_image', 'pop_bg')] +
        [('color_%d' % i, SPRITE) for i in range(1, 5)]),
    'game/json/hand.json': dict([('shared_layer#%d' % i, PANEL) for i in range(1, 6)] +
                                [('click_rect_%d' % i, PANEL) for i in range(1, 6)] + [('control_layer', PANEL)]),
    'game/json/finger.json': dict([('shared_layer', PANEL), ('finger_nail', SPRITE), ('draw', PANEL), ('pen_layer', PANEL),
                                   ('control_layer', PANEL)] + [('pen_%03i' % i, SPRITE) for i in range(1, 7)]),
    'game/json/tutorial.json': {'left_nail': PANEL, 'right_nail': PANEL, 'left_rings': PANEL, 'right_rings': PANEL},
    'playerSurvey/gender/gender.json': {'btnGirl': SPRITE, 'btnBoy': SPRITE},
}
for _age in ('playerSurvey/age_pink/age_pink.json', 'playerSurvey/age_green/age_green.json'):
    LAYOUT_NODES[_age] = dict([('btnOK', SPRITE), ('btnCancel', SPRITE), ('textAge', LABEL)] +
                              [('num%d' % i, SPRITE) for i in range(10)])

# Names the design scene keeps in its node table besides the menu buttons
SCENE_NODE_NAMES = {'bg', 'main_pop', 'go_home', 'music', 'reset', 'camera', 'photo', 'contest', 'moregame', 'bottom_bg',
                    'up_down', 'bottom_frame'}

PARTICLE_KEYS = ['maxParticles', 'duration', 'emitterType', 'angle', 'angleVariance', 'speed', 'particleLifespan',
                 'startParticleSize', 'finishParticleSize', 'startColorRed', 'startColorAlpha', 'finishColorAlpha',
                 'blendFuncSource', 'blendFuncDestination', 'textureFileName', 'gravityx', 'gravityy']


class Checker:
    def __init__(self, pack):
        self.pack = pack
        self.problems = []
        self.checked = 0

    def fail(self, rel, why):
        self.problems.append('%s: %s' % (rel, why))

    def path(self, rel):
        return os.path.join(self.pack, rel)

    def exists(self, rel, who):
        if not os.path.isfile(self.path(rel)):
            self.fail(rel, 'missing (named by %s)' % who)
            return False
        return True

    # ------------------------------------------------------------ files by kind

    def picture(self, rel):
        try:
            img = cairo.ImageSurface.create_from_png(self.path(rel))
            if img.get_width() < 1 or img.get_height() < 1:
                self.fail(rel, 'empty picture')
        except (cairo.Error, MemoryError, OSError) as e:
            self.fail(rel, 'does not decode as PNG (%s)' % e)

    def sound(self, rel):
        with open(self.path(rel), 'rb') as f:
            data = f.read()
        if rel.endswith('.wav'):
            if len(data) < 44 or data[:4] != b'RIFF' or data[8:12] != b'WAVE' or b'fmt ' not in data[:64]:
                self.fail(rel, 'not a RIFF/WAVE file')
                return
            i = data.find(b'data')
            size = struct.unpack('<I', data[i + 4:i + 8])[0] if i >= 0 else 0
            if size == 0:
                self.fail(rel, 'WAV without samples')
        else:
            start = 0
            if data[:3] == b'ID3' and len(data) >= 10:
                start = 10 + ((data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9])
            if len(data) < start + 4 or data[start] != 0xFF or (data[start + 1] & 0xE0) != 0xE0:
                self.fail(rel, 'no MPEG audio frame sync at the start')
            elif len(data) < start + 400:
                self.fail(rel, 'MP3 too short to hold audio')

    def plist(self, rel):
        try:
            with open(self.path(rel), 'rb') as f:
                return plistlib.load(f, fmt=plistlib.FMT_XML)
        except Exception as e:  # plistlib raises several unrelated types on bad XML
            self.fail(rel, 'not a well-formed XML property list (%s)' % e)
            return None

    def layout(self, rel):
        try:
            with open(self.path(rel), encoding='utf-8') as f:
                return json.load(f)
        except (ValueError, OSError) as e:
            self.fail(rel, 'not valid JSON (%s)' % e)
            return None

    # ------------------------------------------------------------ the pack

    def run(self):
        manifest = self.path('manifest.txt')
        if not os.path.isfile(manifest):
            self.fail('manifest.txt', 'missing')
            return self.problems
        with open(manifest, encoding='utf-8') as f:
            wanted = [line.strip() for line in f if line.strip()]
        for rel in wanted:
            self.exists(rel, 'manifest.txt')
        for root, _, names in os.walk(self.pack):
            for n in sorted(names):
                rel = os.path.relpath(os.path.join(root, n), self.pack).replace(os.sep, '/')
                self.checked += 1
                if n.endswith('.png'):
                    self.picture(rel)
                elif n.endswith('.mp3') or n.endswith('.wav'):
                    self.sound(rel)
        layouts = {}
        for rel in sorted(LAYOUT_NODES):
            if self.exists(rel, 'the scenes'):
                doc = self.layout(rel)
                if doc is not None:
                    layouts[rel] = self.check_layout(rel, doc)
        cats = self.check_categories(layouts)
        self.check_theme_table(layouts, cats)
        self.check_show_table()
        self.check_dialogs()
        self.check_particles()
        return self.problems

    def check_layout(self, rel, doc):
        nodes = {}
        order = []
        root = doc.get('widgetTree')
        if not isinstance(root, dict) or root.get('classname') != 'Panel':
            self.fail(rel, 'widgetTree must be a Panel')
            return nodes

        def walk(w, is_root):
            opts = w.get('options', {})
            if opts.get('classname') != w.get('classname'):
                self.fail(rel, 'options of %s repeat another classname' % opts.get('name'))
            if not is_root:
                name = opts.get('name')
                if not name:
                    self.fail(rel, 'a %s widget has no name' % w.get('classname'))
                elif name in nodes:
                    self.fail(rel, 'node name %s is used twice' % name)
                else:
                    nodes[name] = w
                    order.append(name)
            for key in ('fileNameData', 'normalData', 'pressedData', 'disabledData'):
                ref = opts.get(key)
                if isinstance(ref, dict) and ref.get('path'):
                    self.exists(ref['path'], '%s node %s' % (rel, opts.get('name')))
            for c in w.get('children', []):
                walk(c, False)
        walk(root, True)
        for name, kind in sorted(LAYOUT_NODES[rel].items()):
            w = nodes.get(name)
            if w is None:
                self.fail(rel, 'has no node named %s' % name)
                continue
            cls = w.get('classname')
            if kind == SPRITE and cls not in ('ImageView', 'Button'):
                self.fail(rel, 'node %s must be a picture, is %s' % (name, cls))
            elif kind in (PANEL, LABEL) and cls != kind:
                self.fail(rel, 'node %s must be a %s, is %s' % (name, kind, cls))
        if rel == 'game/json/tutorial.json':
            for name in LAYOUT_NODES[rel]:
                if name in nodes and not nodes[name].get('children'):
                    self.fail(rel, 'hint group %s has no pictures' % name)
        return nodes

    def check_categories(self, layouts):
        rel = 'game/json/hand.plist'
        if not self.exists(rel, 'the model layer'):
            return {}
        root = self.plist(rel)
        if not isinstance(root, dict):
            return {}
        cats = {}
        for c in root.get('categories_info', []):
            for key in ('category_name', 'layer_type', 'makeup_mode', 'cancel_able', 'themes'):
                if key not in c:
                    self.fail(rel, 'category %s lacks %s' % (c.get('category_name'), key))
            name = c.get('category_name')
            if name in cats:
                self.fail(rel, 'category %s is listed twice' % name)
            cats[name] = c
        for name in SPECIAL_CATEGORIES:
            if name not in cats:
                self.fail(rel, 'has no category %s' % name)
        modes = {n: int(str(c.get('makeup_mode', '0'))) for n, c in cats.items()}
        if 4 not in modes.values():
            self.fail(rel, 'has no clip-sprite category (mode 4)')
        hand = layouts.get('game/json/hand.json', {})
        finger = layouts.get('game/json/finger.json', {})
        for name, c in sorted(cats.items()):
            mode = modes[name]
            if mode not in range(6):
                self.fail(rel, 'category %s has the unknown mode %d' % (name, mode))
            if mode == 3:
                for key in ('pen_step', 'pen_opacity', 'pen_scale', 'pen_rotate'):
                    if key not in c:
                        self.fail(rel, 'pen category %s lacks %s' % (name, key))
            layer = c.get('layer_type')
            if layer not in ('shared_layer', 'finger') and name != 'bg':
                numbered = ['%s#%d' % (name, i) for i in range(1, 6) if '%s#%d' % (name, i) in hand]
                if name not in hand and not numbered:
                    self.fail('game/json/hand.json', 'has no operating sprite for category %s' % name)
                if mode == 1:
                    for key in ([name] if name in hand else numbered):
                        if key + '_rect' not in hand:
                            self.fail('game/json/hand.json', 'has no tap area %s_rect' % key)
            if layer == 'finger' and name not in finger and not any('%s#%d' % (name, i) in finger for i in range(1, 6)):
                self.fail('game/json/finger.json', 'has no operating sprite for category %s' % name)
            for t in c.get('themes', []):
                for key in ('theme_name', 'content_directory', 'icon_directory', 'items_count'):
                    if key not in t:
                        self.fail(rel, 'a theme of %s lacks %s' % (name, key))
                count = int(str(t.get('items_count', '0')))
                icon = t.get('icon_directory', '')
                icon_dirs = [icon.replace('current_theme', s, 1) for s in SCENE_THEMES] if 'current_theme' in icon else [icon]
                for n in range(1, count + 1):
                    if mode != 5:
                        self.exists('%s%03i.png' % (t.get('content_directory', ''), n), '%s item %d' % (name, n))
                    for d in icon_dirs:
                        self.exists('%s%03i.png' % (d, n), '%s icon %d' % (name, n))
        if 'live' not in {t.get('theme_name') for c in cats.values() for t in c.get('themes', [])}:
            self.fail(rel, 'no category has the starting theme live')
        rules = root.get('categories_relationship', {})
        mutex = {}
        for kind in ('mutex', 'coexist'):
            for rule in rules.get(kind, []):
                parts = [p for p in str(rule).split('@') if p]
                if len(parts) != 2:
                    self.fail(rel, '%s rule %r is not NAME@NAME#NAME' % (kind, rule))
                    continue
                for n in [parts[0]] + [p for p in parts[1].split('#') if p]:
                    if n not in cats:
                        self.fail(rel, '%s rule %r names the unknown category %s' % (kind, rule, n))
                if kind == 'mutex':
                    mutex[parts[0]] = parts[1].split('#')
        suit = cats.get('nail_suit')
        if suit is not None:
            if str(suit.get('cancel_able')) != '1':
                self.fail(rel, 'nail_suit must be cancel-able so its item 001 takes it off')
            if 'finger_nail' not in mutex.get('nail_suit', []):
                self.fail(rel, 'nail_suit must hide the nails (mutex with finger_nail)')
            if not any(t.get('theme_name') == 'wedding' for t in suit.get('themes', [])):
                self.fail(rel, 'nail_suit needs the theme wedding (taken off with wedding/001.png)')
        return cats

    def check_theme_table(self, layouts, cats):
        rel = 'game/json/theme.plist'
        if not self.exists(rel, 'the design scene'):
            return
        table = self.plist(rel)
        if not isinstance(table, dict):
            return
        ui = layouts.get('game/json/themes_ui.json', {})
        menu_names = {n for n in ui if '#' in n}
        for n in menu_names:
            cat = n.split('#')[1]
            if cat != 'theme' and cat not in cats:
                self.fail('game/json/themes_ui.json', 'menu button %s names the unknown category %s' % (n, cat))
        if not any(n.endswith('#theme') for n in menu_names):
            self.fail('game/json/themes_ui.json', 'no menu button opens the theme chooser (#theme)')
        for key, value in sorted(table.items()):
            if key not in SCENE_NODE_NAMES and key not in menu_names:
                self.fail(rel, 'key %s names no node of the design scene' % key)
            if 'current_theme' not in str(value):
                self.fail(rel, 'picture of %s does not follow the theme (no current_theme)' % key)
            for t in SCENE_THEMES:
                self.exists(str(value).replace('current_theme', t), '%s of theme %s' % (rel, t))
        music = str(table.get('music', ''))
        if '005.png' not in music and '006.png' not in music:
            self.fail(rel, 'music must name an on/off picture ending in 005.png or 006.png')

    def check_show_table(self):
        rel = 'game/json/show.plist'
        if not self.exists(rel, 'the show stage'):
            return
        table = self.plist(rel)
        if not isinstance(table, dict):
            return
        for t in SCENE_THEMES:
            entry = table.get(t)
            if not isinstance(entry, dict):
                self.fail(rel, 'has no entry for theme %s' % t)
                continue
            for side in ('left_hand', 'right_hand'):
                d = entry.get(side, {})
                for key in ('position', 'rotation', 'scalex', 'scaley', 'zorder'):
                    if key not in d:
                        self.fail(rel, '%s/%s lacks %s' % (t, side, key))
                pos = str(d.get('position', ''))
                if not (pos.startswith('{') and pos.endswith('}') and pos.count(',') == 1):
                    self.fail(rel, '%s/%s position %r is not {x,y}' % (t, side, pos))

    def check_dialogs(self):
        for rel, wanted in (('infoDialog/dialog.plist', {'btnClose': 0, 'btnLikeUs': 1, 'btnContactUs': 2, 'btnRateForUs': 3}),
                            ('forParent/dialog.plist', {'btnClose': 1, 'bird': 2, 'num': None})):
            if not self.exists(rel, 'a dialog'):
                continue
            d = self.plist(rel)
            if not isinstance(d, dict):
                continue
            if d.get('filename'):
                self.exists(d['filename'], rel)
            subs = d.get('subSprite', {})
            for name, index in sorted(wanted.items()):
                s = subs.get(name)
                if s is None:
                    self.fail(rel, 'has no sub-sprite %s' % name)
                    continue
                if index is not None and str(s.get('index')) != str(index):
                    self.fail(rel, 'sub-sprite %s must have index %d' % (name, index))
                if s.get('filename'):
                    self.exists(s['filename'], '%s sub-sprite %s' % (rel, name))

    def check_particles(self):
        for name in ('fireworks', 'paint', 'dress', 'color2', 'welcomeTap'):
            rel = 'particles/%s.plist' % name
            if not self.exists(rel, 'the scenes'):
                continue
            d = self.plist(rel)
            if not isinstance(d, dict):
                continue
            for key in PARTICLE_KEYS:
                if key not in d:
                    self.fail(rel, 'lacks %s' % key)
            if d.get('textureFileName'):
                self.exists('particles/' + d['textureFileName'], rel)


def self_test(pack):
    """Break a copy of the pack in three ways and make sure each is reported by name."""
    tmp = tempfile.mkdtemp(prefix='packcheck')
    try:
        copy = os.path.join(tmp, 'pack')
        shutil.copytree(pack, copy)
        os.remove(os.path.join(copy, 'game/kits/rings/005.png'))
        with open(os.path.join(copy, 'game/kits/diamond/live/003.png'), 'r+b') as f:
            f.truncate(30)
        hand = os.path.join(copy, 'game/json/hand.json')
        with open(hand, encoding='utf-8') as f:
            text = f.read()
        with open(hand, 'w', encoding='utf-8') as f:
            f.write(text.replace('"click_rect_3"', '"click_rect_x"'))
        with open(os.path.join(copy, 'sound/pop.mp3'), 'wb') as f:
            f.write(b'\x00' * 1000)
        out = subprocess.run([sys.executable, os.path.abspath(__file__), copy], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, universal_newlines=True)
        expected = ['game/kits/rings/005.png: missing', 'game/kits/diamond/live/003.png: does not decode',
                    'game/json/hand.json: has no node named click_rect_3', 'sound/pop.mp3: no MPEG audio frame sync']
        lost = [e for e in expected if e not in out.stdout]
        if out.returncode == 0 or lost:
            print(out.stdout)
            print('self-test: the check did not report: %s' % lost)
            return 1
        print('self-test: all four faults reported')
        return 0
    finally:
        shutil.rmtree(tmp)


def main(argv):
    if len(argv) == 3 and argv[1] == '--self-test':
        return self_test(argv[2])
    if len(argv) != 2:
        print(__doc__)
        return 2
    c = Checker(argv[1])
    problems = c.run()
    for p in problems:
        print('asset check: %s' % p)
    print('asset check: %d files looked at, %d problems' % (c.checked, len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
