# N coroutines, each waiting 0.1 s in a loop.
extends Node

const Counter = preload("res://workloads/counter.gd")
var count = 0


func build(n):
	count = n
	for i in n:
		var counter = Counter.new()
		add_child(counter)
		counter.wait_loop()


func check():
	return str(get_child(0).n)
