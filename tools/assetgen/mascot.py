"""The home scene's mascot: a polish bottle with a face and two arms that bobs,
waves and blinks, and jumps with a sparkle when tapped. Makes its atlas page
(parts drawn at twice the design size, one of them stored turned, as packing
tools do), the atlas text and the skeleton document (formats in
stage/skeleton/README.md). Sizes in the skeleton are design units; the page
is in pixels."""

import json
import math

from art import circle, darker, ellipse, fill_outlined, gloss, lighter, rgb, rounded_rect, set_color, sparkle, star, vgrad

DIR = 'game/welcome/mascot/'
PAGE = DIR + 'mascot.png'
ATLAS = DIR + 'mascot.atlas'
SKELETON = DIR + 'mascot.json'
PAGE_SIZE = (512, 256)
POLISH = '#ff5c9a'

# region -> (x, y, w, h) in the page, y down; w x h is the part as drawn. The
# arm is stored turned clockwise, so it occupies h x w pixels.
REGIONS = {
    'body': (0, 0, 240, 220),
    'cap': (250, 0, 100, 150),
    'eyes_open': (360, 0, 120, 50),
    'eyes_closed': (360, 60, 120, 50),
    'mouth': (360, 120, 50, 26),
    'sparkle': (420, 120, 60, 60),
    'arm': (250, 160, 90, 34),
}
ROTATED = {'arm'}


def _body(ctx, w, h):
    c = rgb(POLISH)
    fill_outlined(ctx, lambda: rounded_rect(ctx, 8, 8, w - 16, h - 16, 70),
                  vgrad(0, h, lighter(c, 0.35), darker(c, 0.08)), '#ffffff', 8)
    gloss(ctx, w * 0.3, h * 0.3, w * 0.1, h * 0.22, 0.5, -0.3)
    for x in (w * 0.24, w * 0.76):  # cheeks
        ellipse(ctx, x, h * 0.6, 20, 12)
        set_color(ctx, (1, 0.75, 0.82, 0.8))
        ctx.fill()


def _cap(ctx, w, h):
    fill_outlined(ctx, lambda: rounded_rect(ctx, 10, 6, w - 20, h - 12, 18),
                  vgrad(0, h, '#5a4a5a', '#2e2430'), '#ffffff', 6)
    rounded_rect(ctx, 24, 18, 12, h - 40, 6)
    set_color(ctx, (1, 1, 1, 0.45))
    ctx.fill()


def _eyes(ctx, w, h, closed):
    for x in (w * 0.25, w * 0.75):
        if closed:
            ctx.arc(x, h * 0.35, 16, math.pi * 0.15, math.pi * 0.85)
            ctx.set_line_width(6)
            ctx.set_line_cap(1)
            set_color(ctx, '#2e2430')
            ctx.stroke()
        else:
            circle(ctx, x, h / 2, 18)
            set_color(ctx, '#2e2430')
            ctx.fill()
            circle(ctx, x + 6, h / 2 - 7, 6)
            set_color(ctx, '#ffffff')
            ctx.fill()


def _mouth(ctx, w, h):
    ctx.arc(w / 2, 2, w * 0.36, math.pi * 0.15, math.pi * 0.85)
    ctx.set_line_width(6)
    ctx.set_line_cap(1)
    set_color(ctx, '#2e2430')
    ctx.stroke()


def _sparkle(ctx, w, h):
    star(ctx, w / 2, h / 2, w * 0.48, w * 0.2, 4, 0)
    set_color(ctx, '#ffe066')
    ctx.fill()
    sparkle(ctx, w / 2, h / 2, w * 0.22)


def _arm(ctx, w, h):
    c = rgb(POLISH)
    fill_outlined(ctx, lambda: rounded_rect(ctx, 3, h * 0.22, w - 28, h * 0.56, h * 0.28), lighter(c, 0.45), '#ffffff', 4)
    fill_outlined(ctx, lambda: circle(ctx, w - 17, h / 2, 15), lighter(c, 0.65), '#ffffff', 4)


PARTS = {'body': _body, 'cap': _cap, 'mouth': _mouth, 'sparkle': _sparkle, 'arm': _arm,
         'eyes_open': lambda ctx, w, h: _eyes(ctx, w, h, False),
         'eyes_closed': lambda ctx, w, h: _eyes(ctx, w, h, True)}


def p_page(ctx, w, h):
    for name, (x, y, pw, ph) in sorted(REGIONS.items()):
        ctx.save()
        if name in ROTATED:
            # turned 90 degrees clockwise: the part's top-left corner lands at the stored top-right
            ctx.translate(x + ph, y)
            ctx.rotate(math.pi / 2)
        else:
            ctx.translate(x, y)
        ctx.rectangle(0, 0, pw, ph)
        ctx.clip()
        PARTS[name](ctx, pw, ph)
        ctx.restore()


def register(add):
    """Adds the page picture to the picture registry."""
    add(PAGE, PAGE_SIZE[0], PAGE_SIZE[1], p_page)


def atlas_text():
    lines = ['', PAGE.rsplit('/', 1)[1], 'size: %d, %d' % PAGE_SIZE, 'format: RGBA8888', 'filter: Linear,Linear',
             'repeat: none']
    for name, (x, y, w, h) in sorted(REGIONS.items()):
        lines += [name, '  rotate: %s' % ('true' if name in ROTATED else 'false'), '  xy: %d, %d' % (x, y),
                  '  size: %d, %d' % (w, h), '  orig: %d, %d' % (w, h), '  offset: 0, 0', '  index: -1']
    return '\n'.join(lines) + '\n'


def _keys(pairs, **extra):
    """[(time, value...)] -> keys; `ease` keys get a soft in-out curve."""
    out = []
    for p in pairs:
        k = {'time': p[0]}
        k.update(extra.get('fields', lambda v: {})(p[1:]))
        if extra.get('ease'):
            k['curve'] = [0.42, 0, 0.58, 1]
        out.append(k)
    return out


def _rotate(pairs):
    return _keys(pairs, fields=lambda v: {'angle': v[0]}, ease=True)


def _xy(pairs):
    return _keys(pairs, fields=lambda v: {'x': v[0], 'y': v[1]}, ease=True)


def skeleton():
    half = {n: (r[2] / 2.0, r[3] / 2.0) for n, r in REGIONS.items()}

    def att(name, **place):
        a = {'width': half[name][0], 'height': half[name][1]}
        a.update(place)  # may also size the part otherwise
        return a

    return {
        'skeleton': {'name': 'mascot', 'width': 170, 'height': 210},
        'bones': [
            {'name': 'root'},
            {'name': 'body', 'parent': 'root', 'length': 110},
            {'name': 'cap', 'parent': 'body', 'y': 104, 'length': 75},
            {'name': 'face', 'parent': 'body', 'y': 58},
            {'name': 'armL', 'parent': 'body', 'x': -52, 'y': 48, 'rotation': 230, 'length': 50},
            {'name': 'armR', 'parent': 'body', 'x': 52, 'y': 48, 'rotation': -25, 'length': 50},
            {'name': 'sparkle', 'parent': 'cap', 'y': 95},
        ],
        'slots': [
            {'name': 'armL', 'bone': 'armL', 'attachment': 'arm'},
            {'name': 'armR', 'bone': 'armR', 'attachment': 'arm'},
            {'name': 'cap', 'bone': 'cap', 'attachment': 'cap'},
            {'name': 'body', 'bone': 'body', 'attachment': 'body'},
            {'name': 'eyes', 'bone': 'face', 'attachment': 'eyes_open'},
            {'name': 'mouth', 'bone': 'face', 'attachment': 'mouth'},
            {'name': 'sparkle', 'bone': 'sparkle'},
        ],
        'skins': {'default': {
            'armL': {'arm': att('arm', x=20, width=50, height=20)},
            'armR': {'arm': att('arm', x=20, width=50, height=20)},
            'cap': {'cap': att('cap', y=35)},
            'body': {'body': att('body', y=55)},
            'eyes': {'eyes_open': att('eyes_open', y=10), 'eyes_closed': att('eyes_closed', y=10)},
            'mouth': {'mouth': att('mouth', y=-14)},
            'sparkle': {'sparkle': att('sparkle')},
        }},
        'events': {'blink': {}, 'sparkle': {'string': 'tap'}},
        'animations': {
            # bob, wave with the right arm, blink near the end of each loop
            'idle': {
                'bones': {
                    'body': {'scale': _xy([(0, 1, 1), (0.5, 1.03, 0.97), (1, 1, 1), (1.5, 1.03, 0.97), (2, 1, 1)])},
                    'armR': {'rotate': _rotate([(0, 0), (0.5, 65), (1, 15), (1.5, 65), (2, 0)])},
                    'armL': {'rotate': _rotate([(0, 0), (1, -12), (2, 0)])},
                    'cap': {'rotate': _rotate([(0, 0), (0.5, -4), (1, 0), (1.5, 4), (2, 0)])},
                },
                'slots': {'eyes': {'attachment': [{'time': 0, 'name': 'eyes_open'},
                                                  {'time': 1.7, 'name': 'eyes_closed'},
                                                  {'time': 1.85, 'name': 'eyes_open'}]}},
                'events': [{'time': 1.7, 'name': 'blink'}],
            },
            # a happy jump with both arms up and a sparkle over the cap
            'tap': {
                'bones': {
                    'body': {'translate': _xy([(0, 0, 0), (0.3, 0, 40), (0.6, 0, 0)]),
                             'scale': _xy([(0, 1, 1), (0.25, 0.95, 1.08), (0.6, 1.1, 0.9), (0.9, 1, 1)])},
                    'armL': {'rotate': _rotate([(0, 0), (0.3, -70), (0.9, 0)])},
                    'armR': {'rotate': _rotate([(0, 0), (0.3, 90), (0.9, 0)])},
                    'cap': {'rotate': _rotate([(0, 0), (0.45, 12), (0.9, 0)])},
                    'sparkle': {'rotate': _rotate([(0, 0), (0.8, 180)]),
                                'scale': _xy([(0, 0.5, 0.5), (0.4, 1.4, 1.4), (0.8, 0.8, 0.8)])},
                },
                'slots': {
                    'eyes': {'attachment': [{'time': 0, 'name': 'eyes_closed'}, {'time': 0.7, 'name': 'eyes_open'}]},
                    'sparkle': {'attachment': [{'time': 0, 'name': 'sparkle'}, {'time': 0.8, 'name': None}],
                                'color': [{'time': 0, 'color': 'ffffffff'}, {'time': 0.8, 'color': 'ffffff00'}]},
                },
                'events': [{'time': 0.3, 'name': 'sparkle'}],
            },
        },
    }


def texts():
    """Relative path -> bytes of the mascot's text files."""
    return {ATLAS: atlas_text().encode('utf-8'),
            SKELETON: (json.dumps(skeleton(), indent=1, sort_keys=True) + '\n').encode('utf-8')}
