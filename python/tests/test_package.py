"""The package as its users see it: the type stubs say what the module has,
with the same names, parameters and defaults, and every public function,
class, method and property says what it does."""

import ast
import inspect
from pathlib import Path

import pytest

import interception_bench

STUB = Path(interception_bench.__file__).with_name("__init__.pyi")


def _public(name: str) -> bool:
    return not name.startswith("_") or name == "__version__"


def _stub_tree() -> ast.Module:
    return ast.parse(STUB.read_text(), filename=str(STUB))


def _stub_names(body: list[ast.stmt]) -> dict[str, ast.stmt]:
    """What a stub's body (the module's or a class's) defines, by name: its
    functions, classes and annotated or assigned names (imports are not
    exported from a stub)."""
    names: dict[str, ast.stmt] = {}
    for node in body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names[node.name] = node
        elif isinstance(node, ast.AnnAssign) and isinstance(node.target, ast.Name):
            names[node.target.id] = node
        elif isinstance(node, ast.Assign):
            names.update({target.id: node for target in node.targets
                          if isinstance(target, ast.Name)})
    return {name: node for name, node in names.items() if _public(name) and name != "__all__"}


def _stub_all(tree: ast.Module) -> list[str]:
    for node in tree.body:
        if isinstance(node, ast.Assign) and any(
                isinstance(target, ast.Name) and target.id == "__all__" for target in node.targets):
            return ast.literal_eval(node.value)
    return []


def _stub_parameters(function: ast.FunctionDef) -> list[tuple[str, str, object]]:
    """(name, kind, default) of a stub function's parameters, as inspect names them."""
    arguments = function.args
    positional = arguments.posonlyargs + arguments.args
    defaults = [inspect.Parameter.empty] * (len(positional) - len(arguments.defaults)) + [
        ast.literal_eval(default) for default in arguments.defaults]
    parameters = [(a.arg, "POSITIONAL_ONLY", d)
                  for a, d in zip(arguments.posonlyargs, defaults)]
    parameters += [(a.arg, "POSITIONAL_OR_KEYWORD", d)
                   for a, d in zip(arguments.args, defaults[len(arguments.posonlyargs):])]
    if arguments.vararg:
        parameters.append((arguments.vararg.arg, "VAR_POSITIONAL", inspect.Parameter.empty))
    parameters += [(a.arg, "KEYWORD_ONLY",
                    inspect.Parameter.empty if d is None else ast.literal_eval(d))
                   for a, d in zip(arguments.kwonlyargs, arguments.kw_defaults)]
    if arguments.kwarg:
        parameters.append((arguments.kwarg.arg, "VAR_KEYWORD", inspect.Parameter.empty))
    return parameters


def _parameters(function) -> list[tuple[str, str, object]]:
    return [(p.name, p.kind.name, p.default)
            for p in inspect.signature(function).parameters.values()]


def _is_property(node: ast.stmt) -> bool:
    return isinstance(node, ast.FunctionDef) and any(
        isinstance(d, ast.Name) and d.id == "property" for d in node.decorator_list)


def _members(cls: type) -> set[str]:
    """A class's public methods and properties (those of object left out)."""
    return {name for name in dir(cls)
            if not name.startswith("_") and getattr(object, name, None) is None}


def test_public_names_are_all_exported():
    public = {name for name in vars(interception_bench)
              if _public(name) and not inspect.ismodule(getattr(interception_bench, name))}
    assert public == set(interception_bench.__all__)


def test_stubs_name_what_the_module_has():
    tree = _stub_tree()
    assert set(_stub_names(tree.body)) == set(interception_bench.__all__)
    assert _stub_all(tree) == list(interception_bench.__all__)


@pytest.mark.parametrize("name", [name for name in interception_bench.__all__
                                  if inspect.isfunction(getattr(interception_bench, name))
                                  or inspect.isbuiltin(getattr(interception_bench, name))])
def test_stub_functions_take_the_module_parameters(name):
    stub = _stub_names(_stub_tree().body)[name]
    assert isinstance(stub, ast.FunctionDef)
    assert _stub_parameters(stub) == _parameters(getattr(interception_bench, name))


@pytest.mark.parametrize("name", [name for name in interception_bench.__all__
                                  if inspect.isclass(getattr(interception_bench, name))])
def test_stub_classes_have_the_module_members(name):
    cls = getattr(interception_bench, name)
    stub = _stub_names(_stub_tree().body)[name]
    assert isinstance(stub, ast.ClassDef)
    members = _stub_names(stub.body)
    assert set(members) == _members(cls)
    for member, node in members.items():
        assert _is_property(node) == isinstance(inspect.getattr_static(cls, member), property), \
            f"{name}.{member}: a property in one and not in the other"
        if isinstance(node, ast.FunctionDef) and not _is_property(node):
            assert _stub_parameters(node) == _parameters(getattr(cls, member)), f"{name}.{member}"
    init = next((node for node in stub.body
                 if isinstance(node, ast.FunctionDef) and node.name == "__init__"), None)
    assert init is not None, f"{name}: the stub has no __init__"
    assert _stub_parameters(init) == _parameters(cls.__init__)


def _documented() -> list[str]:
    """Every public function and class, and every public method and property
    of the classes, as dotted names."""
    names = []
    for name in interception_bench.__all__:
        value = getattr(interception_bench, name)
        if inspect.isclass(value):
            names.append(name)
            names += [f"{name}.{member}" for member in sorted(_members(value))]
        elif callable(value):
            names.append(name)
    return names


@pytest.mark.parametrize("name", _documented())
def test_public_api_has_docstrings(name):
    owner, _, member = name.partition(".")
    value = getattr(interception_bench, owner)
    if member:
        value = inspect.getattr_static(value, member)
    doc = inspect.getdoc(value) or ""
    assert len(doc.strip()) >= 10, f"{name} has no docstring"
