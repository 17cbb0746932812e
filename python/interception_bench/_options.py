"""Keyword arguments as the programs' long options.

Every run of the package goes through the programs' own option parser: a
keyword argument ``turn_speeds=`` is the option ``--turn-speeds``, and its value
is written as the option's text. The parser then checks it and says what is
wrong in the programs' words, which keywords_in_errors() turns back into the
keywords the caller typed. Here only the Python types are checked: a value
of a type no option takes raises TypeError before anything runs.
"""

from __future__ import annotations

import contextlib
import numbers
import os
import re
from collections.abc import Iterable, Iterator, Mapping

__all__ = ["OptionList", "option_name", "keywords_in_errors"]

# Digits a number keeps when written as an option's text: enough for any
# slider step, few enough that 0.1 + 0.2 is written 0.3.
_SIGNIFICANT_DIGITS = 12


def option_name(keyword: str) -> str:
    """The long option of a keyword argument: turn_speeds -> --turn-speeds."""
    return "--" + keyword.replace("_", "-")


def _is_number(value: object) -> bool:
    return isinstance(value, numbers.Real) and not isinstance(value, bool)


def _number_text(value: numbers.Real) -> str:
    if isinstance(value, numbers.Integral):
        return str(int(value))
    return format(float(value), f".{_SIGNIFICANT_DIGITS}g")


def _type_error(keyword: str, expected: str, value: object) -> TypeError:
    return TypeError(f"{keyword}: expected {expected}, got {type(value).__name__}")


def _sequence(value: object) -> list | None:
    """The items of a list, tuple or NumPy array; None for anything else."""
    if isinstance(value, (str, bytes, Mapping)):
        return None
    if isinstance(value, Iterable):
        return list(value)
    return None


class OptionList:
    """The arguments of one program's command line, built option by option."""

    def __init__(self, program: str):
        self._arguments = [program]
        # The keyword behind each option this list takes, given or not.
        self._keywords: dict[str, str] = {}
        # The names of each option's NAME=VALUE entries.
        self._entries: dict[str, list[str]] = {}

    @property
    def arguments(self) -> list[str]:
        return list(self._arguments)

    @property
    def keywords(self) -> dict[str, str]:
        """Each option (--turn-speeds) and the keyword it stands for (turn_speeds)."""
        return dict(self._keywords)

    def _option(self, keyword: str, option: str | None = None) -> str:
        name = option_name(option or keyword)
        self._keywords[name] = keyword
        return name

    def declare(self, keyword: str, option: str | None = None) -> None:
        """An option the program takes, given or not: its messages name it."""
        self._option(keyword, option)

    def add(self, keyword: str, text: str, option: str | None = None) -> None:
        self._arguments += [self._option(keyword, option), text]

    def flag(self, keyword: str) -> None:
        self._arguments.append(self._option(keyword))

    def text(self, keyword: str, value: object) -> None:
        """A name or spec: a string, as it is."""
        self._option(keyword)
        if value is None:
            return
        if not isinstance(value, str):
            raise _type_error(keyword, "a string", value)
        self.add(keyword, value)

    def number(self, keyword: str, value: object, integral: bool = False) -> None:
        """A count, a seed or a single value: a number, or its text."""
        self._option(keyword)
        if value is None:
            return
        if isinstance(value, str):
            self.add(keyword, value)
            return
        if integral and not isinstance(value, numbers.Integral) or not _is_number(value):
            raise _type_error(keyword, "an integer" if integral else "a number", value)
        self.add(keyword, _number_text(value))

    def range(self, keyword: str, value: object) -> None:
        """Values of an axis: "from:to:step", one number, or a sequence of
        evenly spaced numbers."""
        self._option(keyword)
        if value is None:
            return
        self.add(keyword, range_text(keyword, value))

    def names(self, keyword: str, value: object) -> None:
        """Names separated by commas: a string, or a sequence of strings."""
        self._option(keyword)
        if value is None:
            return
        if isinstance(value, str):
            self.add(keyword, value)
            return
        items = _sequence(value)
        if items is None or not all(isinstance(item, str) for item in items):
            raise _type_error(keyword, "a name or a sequence of names", value)
        self.add(keyword, ",".join(items))

    def repeated(self, keyword: str, value: object, option: str | None = None,
                 paths: bool = False) -> None:
        """The option once per item: a string (or path), or a sequence of them;
        `option` names the option where it is not the keyword (plugins= is
        --plugin)."""
        self._option(keyword, option)
        if value is None:
            return
        kinds = (str, os.PathLike) if paths else (str,)
        items = [value] if isinstance(value, kinds) else _sequence(value)
        if items is None or not all(isinstance(item, kinds) for item in items):
            expected = "a path or a sequence of paths" if paths else \
                "a string or a sequence of strings"
            raise _type_error(keyword, expected, value)
        for item in items:
            self.add(keyword, os.fspath(item), option)

    def assignments(self, keyword: str, value: object, option: str | None = None,
                    ranges: bool = True) -> None:
        """NAME=RANGE (or NAME=VALUE) once per entry of a mapping, e.g.
        params={"noise": "0:2:1"} as --param noise=0:2:1."""
        entries = self._entries.setdefault(self._option(keyword, option), [])
        if value is None:
            return
        if not isinstance(value, Mapping):
            raise _type_error(keyword, "a mapping of names to values", value)
        for name, values in value.items():
            if not isinstance(name, str):
                raise _type_error(keyword, "names (strings) as keys", name)
            text = range_text(f"{keyword}[{name!r}]", values) if ranges else \
                _single_text(f"{keyword}[{name!r}]", values)
            entries.append(name)
            self.add(keyword, f"{name}={text}", option)


def _single_text(keyword: str, value: object) -> str:
    if isinstance(value, str):
        return value
    if _is_number(value):
        return _number_text(value)
    raise _type_error(keyword, "a number or its text", value)


def range_text(keyword: str, value: object) -> str:
    """An axis's values as the options take them: "from:to:step"."""
    if isinstance(value, str):
        return value
    if _is_number(value):
        return _number_text(value)
    items = _sequence(value)
    if items is None or not items or not all(_is_number(item) for item in items):
        raise _type_error(keyword, '"from:to:step", a number or a sequence of numbers', value)
    values = [float(item) for item in items]
    if len(values) == 1:
        return _number_text(values[0])
    step = float(_number_text(values[1] - values[0]))
    tolerance = 1e-9 * max(1.0, abs(step))
    evenly = step > 0 and all(abs((b - a) - step) <= tolerance
                              for a, b in zip(values, values[1:]))
    if not evenly:
        raise ValueError(f"{keyword}: the values must rise in even steps, as from:to:step "
                         f"gives them")
    return ":".join(_number_text(v) for v in (values[0], values[-1], step))


# An option as the programs' messages name it (with the space before its
# value's name: "--plugin FILE"), and a value they quote.
_OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z0-9-]*)(?![\w-])( (?=[A-Z]+\b))?")
_QUOTED = re.compile(r"('[^']*')")


def _keyword_message(message: str, lists: tuple[OptionList, ...]) -> str:
    """The programs' message with each option it names written as the
    keyword it came from: "--turn-speeds: ..." as "turn_speeds: ...", and
    "--param: noise '60' ..." as "params['noise']: '60' ...", and further
    on "with --gains" as "with gains=", "--plugin FILE" as "plugins=FILE".
    Quoted values stay as the caller gave them."""
    keywords: dict[str, str] = {}
    entries: dict[str, list[str]] = {}
    for options in lists:
        keywords.update(options._keywords)
        entries.update(options._entries)
    head, colon, rest = message.partition(": ")
    if colon and head in keywords:
        keyword = keywords[head]
        names = entries.get(head, [])
        named = [name for name in names if rest.startswith(f"{name} ")]
        if named:
            # The entry the message names first: "noise '60' is not ...".
            name = max(named, key=len)
            head, rest = f"{keyword}[{name!r}]", rest[len(name) + 1:]
        elif len(names) == 1 and not rest.startswith(f"'{names[0]}'"):
            # The one entry given, which the message leaves unnamed.
            head = f"{keyword}[{names[0]!r}]"
        else:
            head = keyword
        message = f"{head}: {rest}"

    def keyword(match: re.Match) -> str:
        option = match.group(1)
        return f"{keywords[option]}=" if option in keywords else match.group(0)

    parts = _QUOTED.split(message)
    for index in range(0, len(parts), 2):  # the parts outside quotes
        parts[index] = _OPTION.sub(keyword, parts[index])
    return "".join(parts)


@contextlib.contextmanager
def keywords_in_errors(*lists: OptionList) -> Iterator[None]:
    """Raises the programs' ValueError of a run of these option lists with
    the keywords the caller typed in place of the options."""
    try:
        yield
    except ValueError as error:
        raise ValueError(_keyword_message(str(error), lists)) from None
