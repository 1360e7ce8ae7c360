"""JSON widget-tree layouts. The hand-written sources under assets/layouts use a
compact form (a node's place in its parent's own space, defaults left out);
`expand` turns it into the editor format the loader reads, where a child's
"x"/"y" are relative to its parent's anchor point. The hand, finger and
tutorial layouts are built here from the hand geometry, so that every nail,
tap area and hint sits on the drawn hand."""

import json
import math

import hands
import pictures

CLASS = {'Panel': 'Panel', 'ImageView': 'ImageView', 'Button': 'Button', 'Label': 'Label', 'LabelBMFont': 'LabelBMFont',
         'KPSpineView': 'KPSpineView'}


def _rgb(hexcolor):
    v = hexcolor.lstrip('#')
    return int(v[0:2], 16), int(v[2:4], 16), int(v[4:6], 16)


def node_size(src):
    """Content size of a compact node: a panel's size, else its picture's."""
    if 'size' in src:
        return src['size']
    pic = src.get('pic')
    if pic:
        s = pictures.size_of(pic)
        if s is None:
            raise ValueError('layout names a picture the pack does not make: %s' % pic)
        return list(s)
    return [0, 0]


def expand(src, parent=None, root=True):
    kind = src.get('type', 'ImageView' if not root else 'Panel')
    size = node_size(src) if not root else src['size']
    anchor = src.get('anchor', [0, 0] if kind == 'Panel' else [0.5, 0.5])
    opts = {'classname': CLASS[kind], 'ZOrder': src.get('z', 0)}
    if parent is not None:
        psize, panchor = parent
        px, py = src.get('pos', [0, 0])
        opts['x'] = round(px - psize[0] * panchor[0], 3)
        opts['y'] = round(py - psize[1] * panchor[1], 3)
    else:
        opts['x'] = 0
        opts['y'] = 0
    scale = src.get('scale', 1)
    sx, sy = (scale, scale) if not isinstance(scale, list) else scale
    opts.update({'scaleX': sx, 'scaleY': sy, 'anchorPointX': anchor[0], 'anchorPointY': anchor[1],
                 'rotation': round(src.get('rot', 0), 3), 'tag': src.get('tag', 0), 'visible': src.get('visible', True)})
    if not root:
        opts['name'] = src['name']
    if kind == 'Panel':
        opts.update({'width': size[0], 'height': size[1], 'clipAble': src.get('clip', False)})
    elif kind in ('ImageView', 'Button'):
        opts.update({'ignoreSize': True, 'width': size[0], 'height': size[1]})
        if 'pic' in src:
            key = 'fileNameData' if kind == 'ImageView' else 'normalData'
            opts[key] = {'path': src['pic']}
        if kind == 'Button' and 'pressed' in src:
            opts['pressedData'] = {'path': src['pressed']}
        if 'opacity' in src:
            opts['opacity'] = src['opacity']
    elif kind == 'KPSpineView':
        # the skeleton view's files, skin and animation, as the editor stores them: JSON in a string
        opts.update({'ignoreSize': True, 'customProperty': json.dumps(src['spine'], sort_keys=True)})
    elif kind == 'Label':
        r, g, b = _rgb(src.get('color', '#000000'))
        opts.update({'text': src.get('text', ''), 'fontName': src.get('fontName', 'DejaVu Sans'),
                     'fontSize': src.get('fontSize', 20), 'colorR': r, 'colorG': g, 'colorB': b,
                     'hAlignment': 1, 'vAlignment': 1})
    children = [expand(c, (size, anchor), False) for c in src.get('children', [])]
    return {'classname': CLASS[kind], 'options': opts, 'children': children}


def document(src):
    return {'textures': [], 'texturesPng': [], 'widgetTree': expand(src)}


def dump(doc):
    return (json.dumps(doc, indent=1, sort_keys=True) + '\n').encode('utf-8')


def names(src):
    out = []
    for c in src.get('children', []):
        out.append(c['name'])
        out.extend(names(c))
    return out


# ---------------------------------------------------------------- built from the geometry

def _corner(center, w, h, angle):
    """Bottom-left corner of a w x h panel (anchor (0, 0), rotated about that corner)
    whose centre must land on `center`."""
    off = hands.rotate_cw((w / 2.0, h / 2.0), angle)
    return [round(center[0] - off[0], 2), round(center[1] - off[1], 2)]


def hand_source():
    geo = hands.GEO
    nails = hands.finger_nails()
    fbase = geo['finger_page']['nail_base']
    box = geo['hand_box']
    # The control layer covers the drawn hand only: taps on the hand never
    # reach the design scene's empty-space layer, taps beside it do.
    kids = [
        {'name': 'control_layer', 'type': 'Panel', 'pos': [box[0], box[1]], 'size': [box[2] - box[0], box[3] - box[1]], 'z': 0},
        {'name': 'hand_skin', 'pic': 'game/kits/hand_skin/001.png', 'pos': [(box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0], 'z': 1},
        {'name': 'handPrint', 'pic': 'game/kits/handPrint/001.png', 'pos': [geo['palm']['wrist'][0], 520], 'z': 2},
        {'name': 'bracelet', 'pic': 'game/kits/bracelet/001.png', 'pos': [geo['palm']['wrist'][0], geo['palm']['wrist'][1] - 20], 'z': 8},
    ]
    for i, n in enumerate(nails, 1):
        s, a = n['scale'], n['angle']
        kids.append({'name': 'hand_nail#%d' % i, 'pic': 'game/kits/finger_nail/001.png', 'anchor': [0.5, 0],
                     'pos': [round(n['base'][0], 2), round(n['base'][1], 2)], 'rot': a, 'scale': round(s, 4), 'z': 3})
        # the content layer keeps the finger page's coordinates: place its origin so that
        # the finger page's nail base lands on this nail's base
        off = hands.rotate_cw((fbase[0] * s, fbase[1] * s), a)
        kids.append({'name': 'shared_layer#%d' % i, 'type': 'Panel', 'size': [0, 0],
                     'pos': [round(n['base'][0] - off[0], 2), round(n['base'][1] - off[1], 2)], 'rot': a, 'scale': round(s, 4), 'z': 4})
        kids.append({'name': 'nail_suit#%d' % i, 'pic': 'game/kits/nail_suit/live/001.png', 'anchor': [0.5, 0],
                     'pos': [round(n['base'][0], 2), round(n['base'][1], 2)], 'rot': a, 'scale': round(s * 2, 4), 'z': 5})
        f = n['finger']
        ring_at = hands.along(n, -f['length'] * (0.3 if i == 1 else 0.36))
        ring_scale = round((f['width'] + 14) / 96.0, 3)
        kids.append({'name': 'rings#%d' % i, 'pic': 'base/none.png', 'pos': [round(ring_at[0], 2), round(ring_at[1], 2)],
                     'rot': a, 'scale': ring_scale, 'z': 6})
        rw, rh = f['width'] + 16, 64
        kids.append({'name': 'rings#%d_rect' % i, 'type': 'Panel', 'size': [rw, rh], 'pos': _corner(ring_at, rw, rh, a), 'rot': a, 'z': 7})
        nail_len = hands.SHAPES[0][0] * s
        cw, ch = f['width'] + 12, nail_len + 40
        c = hands.along(n, nail_len / 2.0 + 6)
        kids.append({'name': 'click_rect_%d' % i, 'type': 'Panel', 'size': [cw, ch], 'pos': _corner(c, cw, ch, a), 'rot': a, 'z': 9})
    return {'_comment': 'generated from the hand geometry', 'size': [768, 1024], 'children': kids}


def finger_source():
    geo = hands.GEO
    bx, by = geo['finger_page']['nail_base']
    dw, dh = geo['draw_size']
    box = geo['finger_page']['box']
    pens = [{'name': 'pen_bg', 'pic': 'game/kits/pure_color/live/slider/bg.png', 'pos': [48, 230]}]
    for i in range(1, 7):
        pens.append({'name': 'pen_%03i' % i, 'pic': 'game/kits/pure_color/live/slider/%03i.png' % i, 'pos': [48, 410 - (i - 1) * 72]})
    templates = [{'name': 'nail_wrap', 'pos': [bx, by + hands.NAIL_H], 'anchor': [0.5, 1], 'z': 20}]
    for cat in ('diamond', 'diamondPaster', 'polymerClay'):
        templates.append({'name': cat, 'pos': [bx, by + 50], 'z': 70})
    kids = [
        {'name': 'control_layer', 'type': 'Panel', 'pos': [box[0], box[1]], 'size': [box[2] - box[0], box[3] - box[1]], 'z': 0},
        {'name': 'finger_skin', 'pic': 'game/kits/hand_skin/finger/001.png', 'anchor': [0.5, 0], 'pos': [(box[0] + box[2]) / 2.0, box[1]], 'z': 1},
        {'name': 'finger_nail', 'pic': 'game/kits/finger_nail/001.png', 'anchor': [0.5, 0], 'pos': [bx, by], 'z': 10},
        {'name': 'shared_layer', 'type': 'Panel', 'size': [0, 0], 'pos': [0, 0], 'z': 11, 'children': templates},
        {'name': 'draw', 'type': 'Panel', 'size': [dw, dh], 'pos': [bx - dw / 2.0, by - geo['draw_nail_offset']], 'z': 30},
        {'name': 'pen_layer', 'type': 'Panel', 'size': [96, 460], 'pos': [104, 420], 'z': 40, 'children': pens},
    ]
    return {'_comment': 'generated from the hand geometry', 'size': [768, 1024], 'children': kids}


def tutorial_source():
    nails = hands.finger_nails()
    groups = []
    for side in ('left', 'right'):
        def place(p, side=side):
            return [round(p[0] if side == 'left' else 768 - p[0], 2), round(p[1], 2)]
        tips, rings = [], []
        for i, n in enumerate(nails, 1):
            c = hands.along(n, hands.SHAPES[0][0] * n['scale'] * 0.5)
            tips.append({'name': '%s_nail_%d' % (side, i), 'pic': 'game/tutorial/tap.png', 'anchor': [0.4, 0.68],
                         'pos': place(c), 'visible': False})
            f = n['finger']
            r = hands.along(n, -f['length'] * (0.3 if i == 1 else 0.36))
            rings.append({'name': '%s_rings_%d' % (side, i), 'pic': 'game/tutorial/ring_glow.png', 'pos': place(r),
                          'rot': n['angle'] if side == 'left' else -n['angle'], 'visible': False})
        groups.append({'name': '%s_nail' % side, 'type': 'Panel', 'size': [0, 0], 'pos': [0, 0], 'children': tips})
        groups.append({'name': '%s_rings' % side, 'type': 'Panel', 'size': [0, 0], 'pos': [0, 0], 'children': rings})
    return {'_comment': 'generated from the hand geometry', 'size': [768, 1024], 'children': groups}


# ---------------------------------------------------------------- the list

HAND_WRITTEN = {
    'game/json/home.json': 'layouts/home.json',
    'game/json/award.json': 'layouts/award.json',
    'game/json/themes_ui.json': 'layouts/themes_ui.json',
    'playerSurvey/gender/gender.json': 'layouts/gender.json',
    'playerSurvey/age_pink/age_pink.json': 'layouts/age_pink.json',
    'playerSurvey/age_green/age_green.json': 'layouts/age_green.json',
}


def sources():
    """Output path -> compact source, in a fixed order."""
    out = {}
    for path in sorted(HAND_WRITTEN):
        out[path] = hands.load_json(HAND_WRITTEN[path])
    out['game/json/hand.json'] = hand_source()
    out['game/json/finger.json'] = finger_source()
    out['game/json/tutorial.json'] = tutorial_source()
    return out


def preview(src, w=768, h=1024, bg=(0.97, 0.95, 0.97), pack=None, outlines=True):
    """Draw a compact layout roughly as the game would (pictures, anchors, scale,
    rotation; panels outlined) for review. Returns a cairo surface."""
    import cairo
    import os
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    if bg is not None:
        ctx.set_source_rgb(*bg)
        ctx.paint()
    ctx.translate(0, h)
    ctx.scale(1, -1)

    def draw(node, psize, panchor):
        kind = node.get('type', 'ImageView')
        size = node_size(node)
        anchor = node.get('anchor', [0, 0] if kind == 'Panel' else [0.5, 0.5])
        if node.get('visible', True) is False and kind != 'Panel':
            return
        ctx.save()
        px, py = node.get('pos', [0, 0])
        ctx.translate(px, py)
        ctx.rotate(-math.radians(node.get('rot', 0)))
        sc = node.get('scale', 1)
        sx, sy = (sc, sc) if not isinstance(sc, list) else sc
        ctx.scale(sx, sy)
        ctx.translate(-size[0] * anchor[0], -size[1] * anchor[1])
        kids = sorted(node.get('children', []), key=lambda c: c.get('z', 0))
        if outlines and kind == 'Panel' and size[0] > 0 and size[1] < 1024:
            ctx.rectangle(0, 0, size[0], size[1])
            ctx.set_source_rgba(0.2, 0.5, 1, 0.6)
            ctx.set_line_width(1.5)
            ctx.stroke()
        if 'pic' in node and pack:
            try:
                img = cairo.ImageSurface.create_from_png(os.path.join(pack, node['pic']))
                ctx.save()
                ctx.translate(0, size[1])
                ctx.scale(1, -1)
                ctx.set_source_surface(img, 0, 0)
                ctx.paint()
                ctx.restore()
            except cairo.Error:
                pass
        for c in kids:
            draw(c, size, anchor)
        ctx.restore()

    for c in sorted(src.get('children', []), key=lambda c: c.get('z', 0)):
        draw(c, src['size'], [0, 0])
    return surf
