"""Property lists of the pack: the category configuration, the theme and show
tables, the node descriptions of the two dialogs and the particle
descriptions. Values are written the way the game reads them: numbers in
dictionaries read through string conversion are plain strings or numbers,
points are "{x,y}"."""

from xml.sax.saxutils import escape

import hands
import pictures

HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist SYSTEM "PropertyList-1.0.dtd">\n'
          '<plist version="1.0">\n')


def _value(v, ind):
    pad = '\t' * ind
    if isinstance(v, bool):
        return pad + ('<true/>' if v else '<false/>') + '\n'
    if isinstance(v, int):
        return pad + '<integer>%d</integer>\n' % v
    if isinstance(v, float):
        return pad + '<real>%s</real>\n' % repr(round(v, 6))
    if isinstance(v, str):
        return pad + '<string>%s</string>\n' % escape(v)
    if isinstance(v, (list, tuple)):
        if not v:
            return pad + '<array/>\n'
        return pad + '<array>\n' + ''.join(_value(x, ind + 1) for x in v) + pad + '</array>\n'
    if isinstance(v, dict):
        if not v:
            return pad + '<dict/>\n'
        out = pad + '<dict>\n'
        for k in v:  # insertion order is the intended order (categories, sub-sprites)
            out += pad + '\t<key>%s</key>\n' % escape(k) + _value(v[k], ind + 1)
        return out + pad + '</dict>\n'
    raise TypeError('cannot write %r' % (v,))


def dump(root):
    return (HEADER + _value(root, 0) + '</plist>\n').encode('utf-8')


def point(x, y):
    return '{%s,%s}' % (_num(x), _num(y))


def _num(v):
    v = round(float(v), 3)
    return str(int(v)) if v == int(v) else repr(v)


# ---------------------------------------------------------------- configuration

def category_plist(config):
    themes = config['scene_themes']
    cats = []
    for c in config['categories']:
        names = themes if c['themes'] == 'all' else c['themes']
        d = {
            'category_name': c['name'],
            'layer_type': c['layer'],
            'makeup_mode': str(c['mode']),
            'cancel_able': str(c.get('cancel', 0)),
        }
        if c['mode'] == 3:
            d['pen_step'] = str(c['pen_step'])
            d['pen_opacity'] = str(c['pen_opacity'])
            d['pen_scale'] = _num(c['pen_scale'])
            d['pen_rotate'] = str(c['pen_rotate'])
        d['themes'] = [{
            'theme_name': t,
            'content_directory': c['content'].replace('{theme}', t),
            'icon_directory': c['icon'].replace('{theme}', t),
            'items_count': str(c['count']),
        } for t in names]
        cats.append(d)
    return {'categories_info': cats,
            'categories_relationship': {'mutex': list(config['mutex']), 'coexist': list(config['coexist'])}}


def theme_plist(table):
    return {k: v for k, v in table.items() if not k.startswith('_')}


def show_plist(themes):
    """Where the two designed hands sit in each theme's photo frame. The hand
    node is the 768 x 1024 hand layout with its anchor at the bottom-left; the
    game adds (384, 681) to the position."""
    geo = hands.GEO
    wrist = geo['palm']['wrist']
    out = {}
    for i, t in enumerate(themes):
        s = 0.56 + 0.02 * (i % 3)
        tilt = 14 + 2 * (i % 2)
        entry = {}
        for side, sign in (('left_hand', -1), ('right_hand', 1)):
            # wrist target on the frame's arms (frame 768 x 1024, arms picture at the bottom)
            target = (384 + sign * 150, 300)
            rot = sign * tilt
            sx = -s if side == 'right_hand' else s
            local = (wrist[0] * sx, wrist[1] * s)
            off = hands.rotate_cw(local, rot)
            pos = (target[0] - off[0] - 384, target[1] - off[1] - 681)
            entry[side] = {'position': point(pos[0], pos[1]), 'rotation': float(rot), 'scalex': float(sx),
                           'scaley': float(s), 'zorder': 1 if side == 'left_hand' else 2}
        out[t] = entry
    return out


def node_description(filename, subs, w, h):
    """A node description: the node's own picture and named sub-sprites
    (positions in the node's own space, bottom-left origin)."""
    d = {'filename': filename, 'contentSize': point(w, h), 'subSprite': {}, 'rects': {}}
    for name, idx, pic, pos in subs:
        d['subSprite'][name] = {'index': str(idx), 'filename': pic, 'position': point(*pos)}
    return d


def info_dialog():
    w, h = pictures.size_of('infoDialog/bg.png')
    return node_description('infoDialog/bg.png', [
        ('btnClose', 0, 'infoDialog/btnClose.png', (w - 46, h - 50)),
        ('btnLikeUs', 1, 'infoDialog/btnLikeUs.png', (w / 2, h - 190)),
        ('btnContactUs', 2, 'infoDialog/btnContactUs.png', (w / 2, h - 320)),
        ('btnRateForUs', 3, 'infoDialog/btnRateForUs.png', (w / 2, h - 450)),
    ], w, h)


def parent_dialog():
    w, h = pictures.size_of('forParent/bg.png')
    d = node_description('forParent/bg.png', [
        ('num', 0, 'forParent/002.png', (130, h / 2 - 20)),
        ('btnClose', 1, 'forParent/btnClose.png', (w - 46, h - 50)),
        ('bird', 2, 'forParent/bird.png', (w - 160, h / 2 - 20)),
    ], w, h)
    d['rects']['hint'] = {'index': '0', 'position': point(40, 40), 'size': point(w - 80, 60)}
    return d


# ---------------------------------------------------------------- particles

PARTICLE_DEFAULTS = {
    'maxParticles': 60, 'duration': -1.0, 'emitterType': 0, 'angle': 90.0, 'angleVariance': 360.0,
    'speed': 120.0, 'speedVariance': 40.0, 'gravityx': 0.0, 'gravityy': 0.0,
    'radialAcceleration': 0.0, 'radialAccelVariance': 0.0, 'tangentialAcceleration': 0.0, 'tangentialAccelVariance': 0.0,
    'particleLifespan': 1.0, 'particleLifespanVariance': 0.3,
    'startParticleSize': 24.0, 'startParticleSizeVariance': 8.0, 'finishParticleSize': 6.0, 'finishParticleSizeVariance': 2.0,
    'rotationStart': 0.0, 'rotationStartVariance': 180.0, 'rotationEnd': 0.0, 'rotationEndVariance': 180.0,
    'sourcePositionx': 0.0, 'sourcePositiony': 0.0, 'sourcePositionVariancex': 10.0, 'sourcePositionVariancey': 10.0,
    'maxRadius': 0.0, 'maxRadiusVariance': 0.0, 'minRadius': 0.0, 'minRadiusVariance': 0.0,
    'rotatePerSecond': 0.0, 'rotatePerSecondVariance': 0.0,
    'blendFuncSource': 770, 'blendFuncDestination': 1,
    'startColorRed': 1.0, 'startColorGreen': 1.0, 'startColorBlue': 1.0, 'startColorAlpha': 1.0,
    'startColorVarianceRed': 0.0, 'startColorVarianceGreen': 0.0, 'startColorVarianceBlue': 0.0, 'startColorVarianceAlpha': 0.0,
    'finishColorRed': 1.0, 'finishColorGreen': 1.0, 'finishColorBlue': 1.0, 'finishColorAlpha': 0.0,
    'finishColorVarianceRed': 0.0, 'finishColorVarianceGreen': 0.0, 'finishColorVarianceBlue': 0.0, 'finishColorVarianceAlpha': 0.0,
    'textureFileName': 'spark.png',
}


def particle(spec):
    d = dict(PARTICLE_DEFAULTS)
    for k, v in spec.items():
        if k.startswith('_'):
            continue
        if k in ('startColor', 'finishColor', 'startColorVariance', 'finishColorVariance'):
            for comp, val in zip(('Red', 'Green', 'Blue', 'Alpha'), v):
                d[k + comp] = float(val)
        else:
            d[k] = v
    out = {}
    for k in sorted(d):
        v = d[k]
        out[k] = float(v) if isinstance(v, (int, float)) and not isinstance(v, bool) and k not in ('maxParticles', 'emitterType', 'blendFuncSource', 'blendFuncDestination') else v
    return out


def sources():
    """Output path -> plist root object."""
    cfg = hands.load_json('config/categories.json')
    out = {
        'game/json/hand.plist': category_plist(cfg),
        'game/json/theme.plist': theme_plist(hands.load_json('config/theme.json')),
        'game/json/show.plist': show_plist(cfg['scene_themes']),
        'infoDialog/dialog.plist': info_dialog(),
        'forParent/dialog.plist': parent_dialog(),
    }
    specs = hands.load_json('particles/particles.json')
    for name in sorted(specs):
        if not name.startswith('_'):
            out['particles/%s.plist' % name] = particle(specs[name])
    return out

