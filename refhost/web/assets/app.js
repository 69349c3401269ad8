// The instrument's page: draws the plug-in's forms from their control trees
// (as /api/state hands them out) and sends a person's clicks and edits back
// as control events. The ball map beside them shows the package with the
// sampled pin levels.
import morphdom from '/vendor/morphdom-esm.js';

const POLL_MS = 200;
let etag = '';
let packageMap = null;
let lastState = null;
let popupAt = { x: 0, y: 0 };
// Detail panels of split buttons, by panel name, for the form being drawn;
// and those a person opened on the page while their button was disabled.
let dropDowns = new Map();
const openedHere = new Set();

// ---------------------------------------------------------------------------
// Talking to the host.

async function post(path, body) {
  const response = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(text.trim() || response.statusText);
  return text ? JSON.parse(text) : {};
}

async function perform(form, control, event, argument = '') {
  try {
    await post('/api/event', { form, control, event, argument });
  } catch (error) {
    showError(error.message);
  }
  poll(true);
}

function showError(message) {
  const box = document.getElementById('error');
  box.textContent = message;
  box.hidden = false;
  clearTimeout(showError.timer);
  showError.timer = setTimeout(() => { box.hidden = true; }, 5000);
}

let polling = false;
async function poll(force = false) {
  if (polling && !force) return;
  polling = true;
  try {
    const response = await fetch('/api/state', { headers: etag && !force ? { 'If-None-Match': etag } : {} });
    setLink(true);
    if (response.status === 200) {
      etag = response.headers.get('ETag') || '';
      lastState = await response.json();
      render(lastState);
    }
  } catch (error) {
    setLink(false);
  } finally {
    polling = false;
  }
}

function setLink(up) {
  const link = document.getElementById('link');
  link.dataset.state = up ? 'live' : 'down';
  link.textContent = up ? 'live' : 'no connection';
}

// ---------------------------------------------------------------------------
// Small helpers for building elements.

function h(tag, attrs = {}, ...children) {
  const el = document.createElement(tag);
  for (const [key, value] of Object.entries(attrs)) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'class') { if (value) el.className = value; }
    else if (key === 'text') el.textContent = value;
    else if (key === 'style') el.setAttribute('style', value);
    else if (key.startsWith('data-')) el.setAttribute(key, value);
    else if (value === true) el.setAttribute(key, '');
    else el.setAttribute(key, value);
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    el.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return el;
}

const prop = (node, key, fallback = '') => (node.props && key in node.props ? node.props[key] : fallback);
const flag = (node, key, fallback = false) => (node.props && key in node.props ? node.props[key] === 'true' : fallback);
const kids = (node, type) => (node.children || []).filter((c) => !type || c.type === type);
const lines = (text) => (text ? text.split('\n') : []);

// An element that raises a control event when clicked.
function act(el, form, control, event, argument = '') {
  el.dataset.form = form;
  el.dataset.control = control;
  el.dataset.event = event;
  el.dataset.arg = argument;
  return el;
}

function common(el, node) {
  if (node.name) el.dataset.key = node.name;
  const hint = prop(node, 'hint');
  if (hint) el.title = hint;
  if (!flag(node, 'visible', true)) el.hidden = true;
  return el;
}

// ---------------------------------------------------------------------------
// Controls.

const renderers = {
  Form(node, form) {
    return common(h('div', { class: 'form' }, layout(node, form)), node);
  },
  Panel(node, form) {
    const caption = prop(node, 'caption');
    const el = h('div', { class: 'panel' + (flag(node, 'border', true) ? ' bordered' : '') },
      caption && node.type !== 'Panel' ? h('div', { class: 'legend-title', text: caption }) : null,
      layout(node, form));
    return common(el, node);
  },
  GroupBox(node, form) {
    // Captions and values in pairs, as an information group shows them.
    const items = kids(node);
    const pairs = items.length && items.length % 2 === 0 && items.every((c) => c.type === 'Label');
    const body = pairs
      ? h('dl', { class: 'fields' }, items.map((c, i) => h(i % 2 ? 'dd' : 'dt', { 'data-key': c.name, text: prop(c, 'caption') })))
      : layout(node, form);
    return common(h('fieldset', { class: 'group' }, h('legend', { text: prop(node, 'caption') }), body), node);
  },
  InstrumentPanel(node, form) {
    return common(renderRack(node, form), node);
  },
  Header(node) {
    return common(h('div', { class: 'header', text: prop(node, 'caption') }), node);
  },
  Label(node) {
    return common(h('span', { class: 'label' + (flag(node, 'bold') ? ' bold' : ''), text: prop(node, 'caption') }), node);
  },
  Button(node, form) {
    const el = h('button', { type: 'button', disabled: !flag(node, 'enabled', true), class: flag(node, 'default') ? 'default' : '' },
      prop(node, 'caption'));
    return common(act(el, form, node.name, 'click'), node);
  },
  SplitButton(node, form) {
    const main = act(h('button', { type: 'button', disabled: !flag(node, 'enabled', true) }, prop(node, 'caption')),
      form, node.name, 'click');
    const drop = act(h('button', { type: 'button', class: 'drop', disabled: !flag(node, 'enabled', true),
      'aria-label': 'show details' }, flag(node, 'droppedDown') ? '▴' : '▾'), form, node.name, 'dropdown');
    return common(h('span', { class: 'split' + (flag(node, 'droppedDown') ? ' open' : '') }, main, drop), node);
  },
  CheckBox(node, form) {
    const enabled = flag(node, 'enabled', true);
    const checked = flag(node, 'checked');
    if (prop(node, 'lamp')) {
      const lamp = h('span', { class: 'lamp' + (checked ? ' lit' : ''), role: 'img',
        'aria-label': checked ? 'lit' : 'dark', style: `--lamp:${prop(node, 'lamp')}` });
      return common(lamp, node);
    }
    const box = h('input', { type: 'checkbox', checked, disabled: !enabled });
    box.dataset.form = form;
    box.dataset.control = node.name;
    box.dataset.change = 'check';
    return common(h('label', { class: 'check' }, box, prop(node, 'caption')), node);
  },
  Edit(node, form) {
    const input = h('input', { type: 'text', value: prop(node, 'text'), readonly: flag(node, 'readOnly'),
      disabled: !flag(node, 'enabled', true) });
    input.value = prop(node, 'text');
    input.dataset.form = form;
    input.dataset.control = node.name;
    input.dataset.change = 'edit';
    return common(input, node);
  },
  Memo(node, form) {
    const area = h('textarea', { readonly: flag(node, 'readOnly'), disabled: !flag(node, 'enabled', true), rows: 6 });
    area.value = prop(node, 'text');
    area.textContent = prop(node, 'text');
    area.dataset.form = form;
    area.dataset.control = node.name;
    area.dataset.change = 'edit';
    return common(area, node);
  },
  ComboBox(node, form) {
    const text = prop(node, 'text');
    const select = h('select', { disabled: !flag(node, 'enabled', true) },
      h('option', { value: '', selected: text === '', text: '' }),
      lines(prop(node, 'items')).map((item) => h('option', { value: item, selected: item === text, text: item })));
    select.dataset.form = form;
    select.dataset.control = node.name;
    select.dataset.change = 'select';
    return common(select, node);
  },
  ListBox(node, form) {
    const selected = new Set(prop(node, 'selected').split(',').filter(Boolean));
    const list = h('select', { multiple: true, size: 6, disabled: !flag(node, 'enabled', true) },
      lines(prop(node, 'items')).map((item, i) => h('option', { value: String(i), selected: selected.has(String(i)), text: item })));
    list.dataset.form = form;
    list.dataset.control = node.name;
    list.dataset.change = 'select-indices';
    return common(list, node);
  },
  PageControl(node, form) {
    const pages = kids(node, 'TabSheet');
    const active = prop(node, 'activePage') || (pages[0] && pages[0].name);
    const tabs = h('div', { class: 'tabs', role: 'tablist' }, pages.map((page) =>
      act(h('button', { type: 'button', role: 'tab', class: page.name === active ? 'active' : '' }, prop(page, 'caption')),
        form, node.name, 'select', page.name)));
    const body = pages.filter((page) => page.name === active).map((page) => h('div', { class: 'page' }, layout(page, form)));
    return common(h('div', { class: 'pages' }, tabs, body), node);
  },
  Splitter(node) {
    return common(h('div', { class: 'splitter' }), node);
  },
  CollapsibleSection(node, form) {
    const expanded = flag(node, 'expanded', true);
    const head = act(h('button', { type: 'button', class: 'section-head' }, expanded ? '▾ ' : '▸ ', prop(node, 'caption')),
      form, node.name, expanded ? 'collapse' : 'expand');
    return common(h('div', { class: 'section' }, head, expanded ? layout(node, form) : null), node);
  },
  ExternalFormHost(node) {
    const embedded = prop(node, 'embeddedHandle', '0') !== '0';
    return common(h('div', { class: 'external' }, embedded ? 'host editor view' : 'no view'), node);
  },
  TreeGrid(node, form) {
    return common(renderGrid(node, form), node);
  },
  PropertyInspector(node, form) {
    return common(renderInspector(node, form), node);
  },
  PopupMenu(node, form) {
    if (!flag(node, 'visible')) return h('span', { hidden: true });
    const menu = renderMenuItems(node, form);
    menu.classList.add('popup');
    menu.style.left = `${popupAt.x}px`;
    menu.style.top = `${popupAt.y}px`;
    menu.dataset.popup = node.name;
    menu.dataset.form = form;
    return menu;
  },
};

function renderNode(node, form) {
  const button = dropDowns.get(node.name);
  if (button) return renderDropDown(node, button, form);
  const render = renderers[node.type];
  if (render) return render(node, form);
  return common(h('div', { class: 'unknown' }, layout(node, form)), node);
}

// The detail panel of a split button ("BSDL Information"): open while the
// button is dropped down; while the button is disabled a person may still
// read it on the page.
function renderDropDown(node, button, form) {
  const key = `${form}/${node.name}`;
  const enabled = flag(button, 'enabled', true);
  const open = flag(button, 'droppedDown') || (!enabled && openedHere.has(key));
  const summary = h('summary', { 'data-dropdown': key, 'data-enabled': enabled ? 'true' : 'false' },
    prop(button, 'caption'));
  if (enabled) act(summary, form, button.name, 'dropdown');
  return h('details', { class: 'dropdown-panel', open, 'data-key': node.name }, summary,
    h('div', { class: 'dropdown-body' }, layout(node, form)));
}

function collectDropDowns(node) {
  if (prop(node, 'dropDown')) dropDowns.set(prop(node, 'dropDown'), node);
  for (const child of node.children || []) collectDropDowns(child);
}

function renderForm(tree, form) {
  dropDowns = new Map();
  collectDropDowns(tree);
  return renderNode(tree, form);
}

// Children placed as aligned controls are: top and bottom ones stacked, the
// left, client and right ones side by side between them.
function layout(node, form) {
  const children = (node.children || []).filter((c) => renderers[c.type] || !['Row', 'Band', 'Column'].includes(c.type));
  const align = (c) => prop(c, 'align', 'none');
  const aligned = children.some((c) => align(c) !== 'none');
  if (!aligned) return h('div', { class: 'flow' }, children.map((c) => renderNode(c, form)));
  const top = children.filter((c) => align(c) === 'top');
  const bottom = children.filter((c) => align(c) === 'bottom');
  const middle = children.filter((c) => !['top', 'bottom'].includes(align(c)));
  const order = { left: 0, none: 1, client: 1, right: 2 };
  middle.sort((a, b) => order[align(a)] - order[align(b)]);
  return h('div', { class: 'aligned' },
    top.map((c) => renderNode(c, form)),
    h('div', { class: 'middle' }, middle.map((c) => {
      const el = renderNode(c, form);
      el.classList.add(`align-${align(c)}`);
      return el;
    })),
    bottom.map((c) => renderNode(c, form)));
}

// The rack strip: the instrument's title and address, its captions as the
// headings of groups of controls, lamps beside their labels. The strip's
// controls carry no places: a caption heads the controls after it, and
// when all captions come first, the first heads the buttons (the actions)
// and the last everything else (the status).
function renderRack(node, form) {
  const items = kids(node);
  const entries = [];
  for (let i = 0; i < items.length; ++i) {
    const child = items[i];
    if (child.type === 'CheckBox' && prop(child, 'lamp') && items[i + 1] && items[i + 1].type === 'Label') {
      entries.push({ node: child, el: h('span', { class: 'lamp-pair' }, renderNode(child, form), renderNode(items[i + 1], form)) });
      ++i;
    } else {
      entries.push({ node: child, el: child.type === 'Header' ? null : renderNode(child, form) });
    }
  }
  const headers = entries.filter((e) => e.node.type === 'Header');
  const firstControl = entries.findIndex((e) => e.node.type !== 'Header');
  const lastHeader = entries.map((e) => e.node.type).lastIndexOf('Header');
  const groups = [];
  if (headers.length > 1 && lastHeader < firstControl) {
    for (const header of headers) groups.push({ title: prop(header.node, 'caption'), items: [] });
    for (const entry of entries.slice(firstControl)) {
      const action = ['Button', 'SplitButton'].includes(entry.node.type);
      groups[action ? 0 : groups.length - 1].items.push(entry.el);
    }
  } else {
    for (const entry of entries) {
      if (entry.node.type === 'Header') groups.push({ title: prop(entry.node, 'caption'), items: [] });
      else {
        if (!groups.length) groups.push({ title: '', items: [] });
        groups[groups.length - 1].items.push(entry.el);
      }
    }
  }
  const port = prop(node, 'portNumber', '-1');
  const address = `JTAG ${prop(node, 'jtagIndex', '?')}` + (port !== '-1' ? ` · port ${port}` : ' · no port');
  return h('div', { class: 'rack' },
    h('div', { class: 'rack-title' },
      h('span', { class: 'rack-name', text: prop(node, 'title') }),
      h('span', { class: 'rack-core', text: prop(node, 'coreName') }),
      h('span', { class: 'rack-address', text: address })),
    h('div', { class: 'rack-groups' }, groups.map((g) =>
      h('div', { class: 'rack-group' }, g.title ? h('div', { class: 'rack-heading', text: g.title }) : null,
        h('div', { class: 'rack-items' }, g.items)))));
}

// ---------------------------------------------------------------------------
// The banded tree grid.

function renderGrid(node, form) {
  const bands = kids(node, 'Band').filter((b) => flag(b, 'visible', true));
  const columns = kids(node, 'Column').filter((c) => flag(c, 'visible', true));
  const bandIndex = (c) => Number(prop(c, 'band', '0'));
  const sortColumn = prop(node, 'sortColumn');
  const ascending = flag(node, 'sortAscending', true);

  const bandRow = h('tr', { class: 'bands' }, h('th', { class: 'tree' }),
    bands.map((band) => {
      const span = columns.filter((c) => bandIndex(c) === Number(prop(band, 'index'))).length;
      return span ? h('th', { colspan: span, text: prop(band, 'caption') }) : null;
    }));
  // Columns in band order, each band's in the grid's order.
  const ordered = bands.flatMap((band) => columns.filter((c) => bandIndex(c) === Number(prop(band, 'index'))));
  const headRow = h('tr', { class: 'heads' }, h('th', { class: 'tree' }), ordered.map((c) =>
    act(h('th', { class: 'sortable' + (c.name === sortColumn ? (ascending ? ' asc' : ' desc') : ''),
      style: prop(c, 'width', '0') !== '0' ? `min-width:${prop(c, 'width')}px` : null, text: prop(c, 'caption') }),
    form, node.name, 'sort', c.name)));

  const body = h('tbody');
  const addRows = (rows, level) => {
    for (const row of rows) {
      const id = prop(row, 'id');
      const children = kids(row, 'Row');
      const expanded = flag(row, 'expanded');
      const colour = prop(row, 'textColour');
      const tr = h('tr', {
        class: (flag(row, 'selected') ? 'selected' : '') + (flag(row, 'bold') ? ' bold' : '') + (level ? ' child' : ''),
        style: colour ? `color:${colour}` : null, 'data-key': `row${id}`, 'data-row': id,
        'data-grid': node.name, 'data-form': form,
      });
      const tree = h('td', { class: 'tree', style: `padding-left:${4 + level * 14}px` });
      if (children.length)
        tree.append(act(h('button', { type: 'button', class: 'expander', 'aria-label': expanded ? 'collapse' : 'expand' },
          expanded ? '▾' : '▸'), form, node.name, expanded ? 'collapse' : 'expand', id));
      tr.append(tree);
      for (const column of ordered) tr.append(renderCell(row, column, form, node.name, id));
      body.append(tr);
      if (children.length && expanded) addRows(children, level + 1);
    }
  };
  addRows(kids(node, 'Row'), 0);
  const count = kids(node, 'Row').length;
  return h('div', { class: 'grid-wrap' },
    h('table', { class: 'grid', 'data-grid': node.name, 'data-form': form, 'data-popup': prop(node, 'popupMenu') },
      h('thead', {}, bandRow, headRow), body),
    count ? null : h('div', { class: 'empty', text: 'No pins to show' }));
}

function renderCell(row, column, form, grid, id) {
  const value = prop(row, column.name);
  const kind = prop(column, 'kind', 'text');
  if (kind === 'image') {
    const names = lines(prop(column, 'images'));
    if (value === '') return h('td', { class: 'state' });
    const name = names[Number(value)] ?? value;
    return h('td', { class: 'state', 'data-cell': column.name },
      h('span', { class: `pin-state state-${value}`, title: name, text: name === 'Toggling' ? '⇅' : name }));
  }
  if (kind === 'check') {
    if (value === '' || value === prop(column, 'grayedValue')) return h('td', { class: 'check' });
    const box = h('input', { type: 'checkbox', checked: value === prop(column, 'checkedValue'),
      'aria-label': prop(column, 'caption') });
    box.dataset.form = form;
    box.dataset.control = grid;
    box.dataset.change = 'grid-check';
    box.dataset.arg = `${id},${column.name}`;
    return h('td', { class: 'check' }, box);
  }
  return h('td', { 'data-cell': column.name, text: value });
}

function renderMenuItems(node, form) {
  return h('ul', { class: 'menu' }, kids(node, 'MenuItem').filter((i) => flag(i, 'visible', true)).map((item) => {
    const caption = prop(item, 'caption');
    if (caption === '-') return h('li', { class: 'separator' });
    const sub = kids(item, 'MenuItem');
    const entry = act(h('button', { type: 'button', disabled: !flag(item, 'enabled', true) },
      h('span', { class: 'tick', text: flag(item, 'checked') ? '✓' : '' }), caption, sub.length ? ' ▸' : ''),
    form, item.name, 'click');
    return h('li', { class: sub.length ? 'has-sub' : '' }, entry, sub.length ? renderMenuItems(item, form) : null);
  }));
}

// ---------------------------------------------------------------------------
// The property inspector of an options dialog.

function renderInspector(node, form) {
  const body = h('tbody');
  const addRows = (rows, level) => {
    for (const row of rows) {
      const id = prop(row, 'id');
      const kind = prop(row, 'kind');
      const children = kids(row, 'Row');
      if (kind === 'category') {
        const expanded = flag(row, 'expanded', true);
        body.append(h('tr', { class: 'category', 'data-key': `row${id}` },
          h('th', { colspan: 2 }, act(h('button', { type: 'button', class: 'expander' }, expanded ? '▾' : '▸'),
            form, node.name, expanded ? 'collapse' : 'expand', id), ' ', prop(row, 'caption'))));
        if (expanded) addRows(children, level + 1);
        continue;
      }
      const readOnly = flag(row, 'readOnly');
      const value = prop(row, 'value');
      let editor;
      if (kind === 'pickList') {
        editor = h('select', { disabled: readOnly },
          lines(prop(row, 'pickItems')).map((item) => h('option', { value: item, selected: item === value, text: item })));
      } else {
        editor = h('input', { type: kind === 'spin' ? 'number' : 'text', value, readonly: readOnly,
          min: kind === 'spin' ? prop(row, 'min') || null : null, max: kind === 'spin' ? prop(row, 'max') || null : null });
        editor.value = value;
      }
      editor.dataset.form = form;
      editor.dataset.control = node.name;
      editor.dataset.change = 'inspector';
      editor.dataset.arg = id;
      const captionStyle = prop(row, 'captionColour') ? `color:${prop(row, 'captionColour')}` : null;
      const valueStyle = prop(row, 'valueColour') ? `color:${prop(row, 'valueColour')}` : null;
      body.append(h('tr', { class: readOnly ? 'readonly' : '', 'data-key': `row${id}`, title: prop(row, 'hint') || null },
        h('td', { class: 'caption' + (flag(row, 'captionBold') ? ' bold' : ''), style: captionStyle,
          text: prop(row, 'caption') }),
        h('td', { class: 'value' + (flag(row, 'valueBold') ? ' bold' : ''), style: valueStyle }, editor)));
    }
  };
  addRows(kids(node, 'Row'), 0);
  return h('div', { class: 'inspector-wrap' }, h('table', { class: 'inspector' }, body));
}

// ---------------------------------------------------------------------------
// The page.

function formCard(form) {
  const card = h('section', { class: 'card form-card', 'data-key': `form-${form.key}`, 'data-form-key': form.key },
    h('h2', { text: form.caption || form.key }));
  if (!form.shown) {
    card.classList.add('closed');
    card.append(h('p', { class: 'hint', text: 'Closed. The rack strip\'s "JTAG Viewer Panel" opens it.' }));
  } else if (form.tree) {
    card.append(renderForm(form.tree, form.key));
  }
  return card;
}

function morphInto(target, content) {
  const next = target.cloneNode(false);
  next.append(...[content].flat());
  morphdom(target, next, {
    getNodeKey: (el) => (el.dataset && el.dataset.key) || el.id,
    onBeforeElUpdated: (from, to) => {
      // Leave alone what a person is typing into.
      if (from === document.activeElement && ['INPUT', 'TEXTAREA', 'SELECT'].includes(from.tagName) &&
          from.type !== 'checkbox') return false;
      if (from.tagName === 'INPUT' && from.type === 'checkbox') from.checked = to.hasAttribute('checked');
      return !from.isEqualNode(to);
    },
  });
}

function render(state) {
  const rack = state.forms.find((f) => f.key === 'rack');
  const others = state.forms.filter((f) => f.key !== 'rack' && !f.modal);
  const modal = state.forms.find((f) => f.modal && f.shown);
  morphInto(document.getElementById('rack'), rack && rack.tree ? renderForm(rack.tree, 'rack') : []);
  morphInto(document.getElementById('panels'), others.map(formCard));

  const modalBox = document.getElementById('modal');
  modalBox.hidden = !modal;
  morphInto(modalBox, modal ? h('div', { class: 'dialog' }, h('h2', { text: modal.caption }),
    modal.tree ? renderForm(modal.tree, modal.key) : null) : []);

  const stages = document.getElementById('stages');
  stages.hidden = !state.stages.length;
  morphInto(document.getElementById('stage-buttons'), state.stages.map((stage) =>
    h('button', { type: 'button', 'data-stage': stage, 'data-key': stage, text: stage })));

  paintLevels(state.levels || {}, state.drives || {});
}

// ---------------------------------------------------------------------------
// The ball map.

const ROLES = {
  io: 'I/O', clock: 'Clock I/O', vref: 'VREF I/O', config: 'Configuration', jtag: 'JTAG',
  power: 'Power', ground: 'Ground', other: 'Other',
};
const SVG = 'http://www.w3.org/2000/svg';

function svg(tag, attrs = {}) {
  const el = document.createElementNS(SVG, tag);
  for (const [key, value] of Object.entries(attrs)) el.setAttribute(key, value);
  return el;
}

async function loadPackage() {
  const response = await fetch('/api/package');
  if (!response.ok) {
    document.getElementById('ballmap').textContent = 'No package map for this device.';
    return;
  }
  packageMap = await response.json();
  document.getElementById('device').textContent = packageMap.device;
  document.getElementById('package-name').textContent = packageMap.package;
  const pitch = Math.max(8, Math.min(16, Math.floor(640 / Math.max(packageMap.columns, packageMap.rows.length, 1))));
  const margin = 26;
  const width = margin + packageMap.columns * pitch + 4;
  const height = margin + packageMap.rows.length * pitch + 4;
  const map = svg('svg', { viewBox: `0 0 ${width} ${height}`, width, height, role: 'img',
    'aria-label': `ball map of ${packageMap.package}` });
  map.append(svg('rect', { x: margin - 6, y: margin - 6, width: width - margin + 4, height: height - margin + 4,
    rx: 8, class: 'substrate' }));
  for (let c = 1; c <= packageMap.columns; ++c) {
    if (c !== 1 && c % 5 !== 0 && c !== packageMap.columns) continue;
    const label = svg('text', { x: margin + (c - 0.5) * pitch, y: 14, class: 'axis' });
    label.textContent = c;
    map.append(label);
  }
  packageMap.rows.forEach((row, r) => {
    const label = svg('text', { x: 12, y: margin + (r + 0.5) * pitch + 3, class: 'axis' });
    label.textContent = row;
    map.append(label);
  });
  for (const ball of packageMap.balls) {
    const circle = svg('circle', {
      cx: margin + (ball.column - 0.5) * pitch, cy: margin + (ball.row + 0.5) * pitch, r: pitch * 0.38,
      class: `ball role-${ball.role}`, 'data-ball': ball.name,
    });
    const title = svg('title');
    title.textContent = `${ball.name} · ${ROLES[ball.role]}` + (ball.bank ? ` · bank ${ball.bank}` : '') +
      (ball.pin ? ` · ${ball.pin}` : '');
    circle.append(title);
    map.append(circle);
  }
  const box = document.getElementById('ballmap');
  box.replaceChildren(map);
  const present = new Set(packageMap.balls.map((b) => b.role));
  document.getElementById('legend').replaceChildren(...Object.entries(ROLES).filter(([role]) => present.has(role))
    .map(([role, name]) => h('li', {}, h('span', { class: `swatch role-${role}` }), name)),
  h('li', {}, h('span', { class: 'swatch level-1' }), 'High'),
  h('li', {}, h('span', { class: 'swatch level-0' }), 'Low'),
  h('li', {}, h('span', { class: 'swatch level-2' }), 'Toggling'));
  if (lastState) paintLevels(lastState.levels || {}, lastState.drives || {});
}

function paintLevels(levels, drives) {
  if (!packageMap) return;
  for (const circle of document.querySelectorAll('#ballmap circle.ball')) {
    const name = circle.dataset.ball;
    const level = name in levels ? String(levels[name]) : '';
    if (circle.dataset.level !== level) {
      if (level === '') delete circle.dataset.level;
      else circle.dataset.level = level;
    }
    const drive = drives[name] || '';
    if ((circle.dataset.drive || '') !== drive) {
      if (drive) circle.dataset.drive = drive;
      else delete circle.dataset.drive;
    }
  }
}

const NEXT_DRIVE = { '': 'low', low: 'high', high: 'toggle', toggle: 'off' };

// ---------------------------------------------------------------------------
// A person's actions.

document.addEventListener('click', async (event) => {
  const summary = event.target.closest('summary[data-dropdown]');
  if (summary) {
    event.preventDefault();
    if (summary.dataset.enabled === 'true') {
      perform(summary.dataset.form, summary.dataset.control, 'dropdown');
    } else {
      const key = summary.dataset.dropdown;
      if (openedHere.has(key)) openedHere.delete(key); else openedHere.add(key);
      if (lastState) render(lastState);
    }
    return;
  }
  const ball = event.target.closest('circle.ball');
  if (ball) {
    const drive = NEXT_DRIVE[ball.dataset.drive || ''];
    // Taken at once: a second click before the answer goes on from this drive.
    ball.dataset.drive = drive === 'off' ? '' : drive;
    try {
      const answer = await post('/api/pin', { ball: ball.dataset.ball, drive });
      paintLevels(lastState ? lastState.levels || {} : {}, answer.drives || {});
    } catch (error) {
      if (lastState) paintLevels(lastState.levels || {}, lastState.drives || {});
      showError(error.message);
    }
    return;
  }
  const stage = event.target.closest('[data-stage]');
  if (stage) {
    try {
      await post('/api/options', { stage: stage.dataset.stage });
    } catch (error) {
      showError(error.message);
    }
    setTimeout(() => poll(true), 100);
    return;
  }
  const target = event.target.closest('[data-event]');
  if (target && !target.disabled) {
    event.preventDefault();
    perform(target.dataset.form, target.dataset.control, target.dataset.event, target.dataset.arg || '');
    return;
  }
  // A click on a grid row selects it (with Ctrl or Shift: adds it).
  const row = event.target.closest('tr[data-row]');
  if (row && !event.target.closest('input,button')) {
    const grid = row.closest('table');
    let ids = [row.dataset.row];
    if (event.ctrlKey || event.metaKey || event.shiftKey)
      ids = [...grid.querySelectorAll('tr.selected')].map((r) => r.dataset.row).concat(ids);
    perform(row.dataset.form, row.dataset.grid, 'select', [...new Set(ids)].join(','));
    return;
  }
  // A click beside an open pop-up menu closes it.
  const open = document.querySelector('ul.popup');
  if (open && !event.target.closest('ul.popup')) perform(open.dataset.form, open.dataset.popup, 'close');
});

document.addEventListener('contextmenu', (event) => {
  const grid = event.target.closest('table.grid');
  if (!grid) return;
  event.preventDefault();
  const row = event.target.closest('tr[data-row]');
  const card = grid.closest('.form-card') || document.body;
  const box = card.getBoundingClientRect();
  popupAt = { x: event.clientX - box.left, y: event.clientY - box.top };
  const select = row && !row.classList.contains('selected')
    ? perform(grid.dataset.form, grid.dataset.grid, 'select', row.dataset.row) : Promise.resolve();
  select.then(() => perform(grid.dataset.form, grid.dataset.grid, 'popup',
    `${Math.round(event.offsetX)},${Math.round(event.offsetY)}`));
});

document.addEventListener('change', (event) => {
  const el = event.target;
  const kind = el.dataset.change;
  if (!kind) return;
  const { form, control } = el.dataset;
  if (kind === 'check') perform(form, control, 'check', el.checked ? 'true' : 'false');
  else if (kind === 'edit') perform(form, control, 'edit', el.value);
  else if (kind === 'select') perform(form, control, 'select', el.value);
  else if (kind === 'select-indices')
    perform(form, control, 'select', [...el.selectedOptions].map((o) => o.value).join(','));
  else if (kind === 'grid-check') perform(form, control, 'check', el.dataset.arg);
  else if (kind === 'inspector') perform(form, control, 'edit', `${el.dataset.arg},${el.value}`);
});

loadPackage();
poll(true);
setInterval(poll, POLL_MS);
