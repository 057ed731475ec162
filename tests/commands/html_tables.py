#!/usr/bin/env python3
"""A page of `vfedit list --format html` read back by Python's own HTML
parser, as a browser's would read it: its title, the links of its contents
list, its headings with their ids, and each table's head, rows of cells and
foot, printed as one JSON document.

html_tables.py PAGE"""
import html.parser
import json
import sys


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.found = {"title": "", "links": [], "headings": [], "tables": []}
        self.text = None  # of the element being read
        self.attrs = {}
        self.row = None
        self.part = None  # thead, tbody or tfoot

    def handle_starttag(self, tag, attrs):
        if tag in ("title", "a", "h1", "h2", "h3", "th", "td"):
            self.text, self.attrs = "", dict(attrs)
        elif tag == "table":
            self.found["tables"].append({"head": [], "rows": [], "foot": []})
        elif tag in ("thead", "tbody", "tfoot"):
            self.part = tag
        elif tag == "tr":
            self.row = []

    def handle_data(self, data):
        if self.text is not None:
            self.text += data

    def handle_endtag(self, tag):
        text = self.text
        if tag == "title":
            self.found["title"] = text
        elif tag == "a":
            self.found["links"].append([self.attrs.get("href"), text])
        elif tag in ("h1", "h2", "h3"):
            self.found["headings"].append([tag, self.attrs.get("id"), text])
        elif tag in ("th", "td"):
            self.row.append(text)
        elif tag == "tr":
            table = self.found["tables"][-1]
            key = {"thead": "head", "tbody": "rows", "tfoot": "foot"}[self.part]
            table[key].append(self.row)
        if tag in ("title", "a", "h1", "h2", "h3", "th", "td"):
            self.text = None


page = Page()
with open(sys.argv[1], encoding="utf-8") as f:
    page.feed(f.read())
page.close()
print(json.dumps(page.found))
