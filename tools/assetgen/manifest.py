"""The list of every content path the game asks for: the fixed names the scenes
and panels load, expanded for the themes, categories and item counts of the
configuration, plus every picture the layouts and node descriptions name.
Written into the pack as manifest.txt (one relative path per line, sorted) so
that the pack check and the engine's own tests can read it."""

import hands
import layouts
import mascot
import plists
import sounds

FIXED = [
    # shared pictures of the framework and panels
    'base/none.png', 'base/frameleft.png', 'dotGray.png', 'dotWhite.png',
    'snapshotBg.png', 'snapshotEffect.png',
    'button/crown02.png', 'button/info.png', 'button/music_def_on.png', 'button/music_def_off.png',
    'button/snapshot/close.png',
    # the desktop host's camera screen, launch picture and widgets demo
    'desktop/sample_photo.png', 'desktop/launch.png', 'desktop/widgets/tile.png', 'desktop/widgets/gender.png',
    'desktop/widgets/age_pink.png', 'desktop/widgets/age_green.png', 'desktop/widgets/parents.png',
    # the program's icon, installed for the desktop's menus
] + ['desktop/icon/%d.png' % n for n in (16, 24, 32, 48, 64, 128, 256, 512)] + [
    # home
    'game/welcome/fg.png', mascot.PAGE, mascot.ATLAS, mascot.SKELETON,
    # design scene
    'game/menu/buttons/001.png', 'game/menu/buttons/002.png',
    'game/menu/live/toolbar.png', 'game/menu/live/down.png',
    'game/button/live/004.png', 'game/button/live/004_opened.png', 'game/button/live/005.png',
    'game/button/live/006.png', 'game/button/live/010.png',
    'game/kits/bg/live/001.png',
    'game/ui/left_hand.png', 'game/ui/right_hand.png',
    # show stage and snapshots
    'game/kits/show/001.png', 'game/kits/show/002.png', 'game/kits/show/logo_001.png',
    # parental gate
    'forParent/dialog.plist', 'forParent/002.png', 'forParent/003.png', 'forParent/004.png',
    'forParent/bird01.png', 'forParent/bird02.png', 'forParent/bird03.png', 'forParent/bird04.png',
    # configuration and descriptions
    'game/json/hand.plist', 'game/json/theme.plist', 'game/json/show.plist', 'infoDialog/dialog.plist',
    'particles/fireworks.plist', 'particles/paint.plist', 'particles/dress.plist',
    'particles/color2.plist', 'particles/welcomeTap.plist',
]
FIXED += ['game/kits/show/skin_%03i.png' % i for i in range(1, 5)]
FIXED += ['button/snapshot/%s%s.png' % (n, s) for n in ('email', 'facebook', 'photos', 'contest') for s in ('', '_selected')]

# Node names whose pictures the code swaps by a file-name suffix.
SUFFIXES = {
    'pop_ccw_rotate': ['_h'], 'pop_zoomin': ['_h'], 'pop_zoomout': ['_h'], 'pop_cw_rotate': ['_h'], 'pop_delete': ['_s'],
}

PER_THEME = [
    'game/welcome/%(t)s/001.png', 'game/kits/show/%(t)s/001.png', 'game/kits/show/%(t)s/icon.png',
    'game/kits/show/%(t)s/%(t)s.png', 'game/menu/%(t)s/frame.png', 'game/kits/bg/%(t)s/001.png',
    'game/menu/%(t)s/up.png', 'game/menu/%(t)s/down.png',
]


def _layout_pictures(src, out, suffix_names):
    for c in src.get('children', []):
        if 'pic' in c:
            out.add(c['pic'])
            for suf in SUFFIXES.get(c['name'], []):
                out.add(c['pic'].replace('.png', suf + '.png'))
        _layout_pictures(c, out, suffix_names)


def paths():
    cfg = hands.load_json('config/categories.json')
    themes = cfg['scene_themes']
    out = set(FIXED)
    out.update(sounds.all_paths())
    for t in themes:
        out.update(p % {'t': t} for p in PER_THEME)
    # theme re-skinning: every table value for every theme, and the music pair
    for key, value in sorted(hands.load_json('config/theme.json').items()):
        if key.startswith('_'):
            continue
        for t in themes:
            f = value.replace('current_theme', t)
            out.add(f)
            if '005.png' in f or '006.png' in f:
                out.add(f.replace('005.png', '006.png'))
                out.add(f.replace('006.png', '005.png'))
            if f.endswith('/004.png'):
                out.add(f.replace('.png', '_opened.png'))
    # category items and icons
    for c in cfg['categories']:
        names = themes if c['themes'] == 'all' else c['themes']
        for t in names:
            content = c['content'].replace('{theme}', t)
            icon = c['icon'].replace('{theme}', t)
            icon_dirs = [icon.replace('current_theme', s, 1) for s in themes] if 'current_theme' in icon else [icon]
            for n in range(1, c['count'] + 1):
                out.add('%s%03i.png' % (content, n))
                for d in icon_dirs:
                    out.add('%s%03i.png' % (d, n))
            if c['name'] == 'flowerPrint':
                for n in range(2, c['count'] + 1):
                    for colour in range(1, 15):
                        out.add('game/kits/flowerPrint/dot/%03i/%03i_%03i.png' % (n, n, colour))
        if c['name'] == 'flowerPrint':
            for t in themes:
                for n in range(1, 15):
                    out.add('game/kits/flowerPrint/icon/color/%s/%03i.png' % (t, n))
    # the pen panel's pictures follow the theme on the finger page
    finger = layouts.finger_source()
    pen = [c for c in finger['children'] if c['name'] == 'pen_layer'][0]
    for c in pen['children']:
        leaf = c['pic'].split('/')[-1]
        for t in themes:
            out.add('game/kits/pure_color/%s/slider/%s' % (t, leaf))
    # layouts and everything they name
    for path, src in layouts.sources().items():
        out.add(path)
        _layout_pictures(src, out, SUFFIXES)
    # node descriptions and particles name pictures too
    for path, root in plists.sources().items():
        out.add(path)
        base = path.rsplit('/', 1)[0] + '/'
        if 'filename' in root:
            out.add(root['filename'])
            for sub in root.get('subSprite', {}).values():
                out.add(sub['filename'])
        if 'textureFileName' in root:
            out.add(base + root['textureFileName'])
    return sorted(out)


def text():
    return ('\n'.join(paths()) + '\n').encode('utf-8')
