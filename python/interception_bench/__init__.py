"""The interception bench from Python.

Runs the bench's guidance laws against its target motions many times, as the
programs interception-sweep and interception-trace do and with the same bits:
the same core, the same engines, the same grammar. Keyword arguments
are named like the programs' long options (``turn_speeds=`` is
``--turn-speeds``). Tables come back as a pandas DataFrame when pandas can be
imported, as a NumPy structured array otherwise, with the CSV's columns.
"""

from ._core import __version__
from ._registry import laws, load_plugin, parameters, targets
from ._sweep import compare, envelope, sweep, to_csv
from ._trace import Engagement, outcomes, trace

__all__ = [
    "__version__",
    "laws", "targets", "parameters", "load_plugin",
    "sweep", "envelope", "compare", "to_csv",
    "outcomes", "trace", "Engagement",
]
